// A loadable library that is not a satellite: it has no resource entry point.
extern "C" __attribute__((visibility("default"))) int TaroxSomethingElse()
{
    return 1;
}
