// A library with the resource entry point whose data is not resource data.
#include <cstddef>

extern "C" __attribute__((visibility("default"))) const unsigned char* TaroxResourceData(std::size_t* size)
{
    static const unsigned char data[] = "This is text, not compiled resource data.";
    *size = sizeof data;
    return data;
}
