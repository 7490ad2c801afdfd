#pragma once
// Handing an interface pointer to another thread through a stream object.
// Only free-threaded objects (those that answer IAgileObject) can be handed
// over; the receiving thread gets the same object. Objects bound to the
// thread that made them are refused with CO_E_NOT_SUPPORTED.

#include "comptr.h"

// The stream that carries one marshalled interface; read it once.
struct IMarshalStream : IUnknown {
    static constexpr IID iid{0x7A3C59D1, 0x2E4B, 0x4F0A, {0x9C, 0x51, 0x3B, 0x8E, 0x61, 0xD2, 0x0F, 0x47}};
    using Base = IUnknown;

protected:
    ~IMarshalStream() = default;
};

HRESULT CoMarshalInterThreadInterfaceInStream(REFIID iid, IUnknown* object, IMarshalStream** stream);
// Reads the interface from the stream and releases the stream.
HRESULT CoGetInterfaceAndReleaseStream(IMarshalStream* stream, REFIID iid, void** object);
