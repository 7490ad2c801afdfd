#include "platform/automation/outputfile.h"

#include <cerrno>
#include <utility>

#include "platform/automation/fileerror.h"

OutputFile::OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb"))
{
    if (!file_) throwFileError(path_, errno);
}

OutputFile::~OutputFile()
{
    if (file_) std::fclose(file_);
}

void OutputFile::write(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) throwFileError(path_, errno);
}

void OutputFile::close()
{
    if (std::fclose(std::exchange(file_, nullptr)) != 0) throwFileError(path_, errno);
}
