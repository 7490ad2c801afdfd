#pragma once
// A file created (or emptied) for writing bytes, closed on destruction.
// Every failure raises the file error (throwFileError): creating it, a write,
// and closing it, where a full disk is often noticed first. A file that fails
// while being written stays on disk as far as it got.

#include <cstdio>
#include <string>
#include <string_view>

class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Flushes and closes.
    void close();

private:
    std::string path_;
    std::FILE* file_;
};
