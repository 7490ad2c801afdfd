#pragma once
// The one way this project writes a file: the bytes go to a new file beside
// the old one, and commit() writes them out to the disk and only then renames
// the new file over the old. A failure anywhere (creating the file, a write,
// the flush, where a full disk is often noticed first, the rename) raises the
// file error (throwFileError) with the system's reason, and the old file stays
// as it was; so does a file destroyed without commit. No temporary file is
// left behind. A path naming something other than a regular file or a folder
// (a device, a FIFO) is written directly, as there is nothing to replace.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <QIODevice>

class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }

    void write(std::string_view bytes);

    // Writes everything out to the disk; the old file is still in place.
    // Files replaced together are all flushed before the first is committed.
    void flush();
    // Flushes, then puts the file in the place of the old one.
    void commit();

private:
    void fail(int error);

    std::string path_;       // as the caller named it, for messages
    std::string target_;     // the file replaced: where path_'s symbolic links lead
    std::string temporary_;  // the new file beside it; empty when writing directly
    std::FILE* file_ = nullptr;
    int error_ = 0;          // the first failure, raised again by flush and commit
    bool flushed_ = false;
};

// Writes `bytes` as the whole content of the file at `path`, as OutputFile does.
void writeFile(const std::string& path, std::string_view bytes);

// OutputFile as a Qt device, for writers that stream into one (PDF, images).
// open() starts the new file, commit() puts it in place, close() drops it and
// leaves the old file. A failure makes open or the write fail for the writer,
// and commit raises it.
class OutputFileDevice final : public QIODevice {
public:
    explicit OutputFileDevice(std::string path) : path_(std::move(path)) {}

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    void commit();
    // "path: reason" of the first failure; empty while nothing failed.
    const std::string& errorText() const { return errorText_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Runs step; a file error it raises is kept for commit.
    template <class F>
    bool attempt(F&& step);

    std::string path_;
    std::optional<OutputFile> file_;
    std::exception_ptr failure_;
    std::string errorText_;
};
