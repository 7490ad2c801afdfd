/*
 * Checks marshaling an interface across threads through a stream. An object that answers
 * IAgileObject comes out on the worker thread as the very pointer that went in. A sink without
 * IAgileObject is refused with no stream, and so is a request for an interface the object lacks.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/automation/comobject.h"
#include "platform/automation/marshal.h"
#include "recordingsink.h"

namespace {

// Answers IAgileObject as well as IDispatch, which the refused sink below does not; its dispatch
// methods do nothing.
class Agile final : public ComObject<IDispatch, IAgileObject> {
public:
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DISPPARAMS*, Variant*, EXCEPINFO*, std::uint32_t*) override
    {
        return S_OK;
    }
};

}  // namespace

TEST(Marshal, FreeThreadedObjectArrivesOnAnotherThreadAsItself)
{
    auto obj = makeComObject<Agile>();
    IMarshalStream* stream = nullptr;
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IDispatch::iid, obj->primaryUnknown(), &stream), S_OK);
    IDispatch* received = nullptr;
    HRESULT h = E_FAIL;
    // The stream is consumed on the worker. Joining before h and received are read makes the
    // worker's writes visible here.
    std::thread worker([&] { h = CoGetInterfaceAndReleaseStream(stream, IDispatch::iid, reinterpret_cast<void**>(&received)); });
    worker.join();
    ASSERT_EQ(h, S_OK);
    EXPECT_EQ(received, static_cast<IDispatch*>(obj.get()));
    // Drops the reference that the unmarshaled pointer carries.
    received->Release();
}

TEST(Marshal, ThreadBoundObjectIsRefused)
{
    auto sink = makeComObject<RecordingSink<IDispatch>>();
    IMarshalStream* stream = nullptr;
    // RecordingSink's QueryInterface has no answer for IAgileObject, so marshaling fails and the
    // out stream is left null.
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IDispatch::iid, sink.get(), &stream), CO_E_NOT_SUPPORTED);
    EXPECT_EQ(stream, nullptr);
    auto obj = makeComObject<Agile>();
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IMarshalStream::iid, obj->primaryUnknown(), &stream),
              E_NOINTERFACE);
}
