#pragma once
// A device context for a print job on a printer or a PDF file, with the
// platform's document and page calls. Capabilities can be read before the
// document starts; drawing is possible between startDoc and endDoc. The origin
// is the top left corner of the printable area.

#include "platform/gdi/devicecontext.h"

#include <QString>

#include <string_view>

class QPdfWriter;
class QPrinter;

// Failure codes of the job calls (success is a positive number).
enum : int {
    SP_ERROR = -1,
};

class PrintContext : public DeviceContext {
public:
    explicit PrintContext(QPrinter& printer);
    // `path` is the file `writer` writes to: an aborted job removes it.
    PrintContext(QPdfWriter& writer, QString path);
    ~PrintContext() override;

    // Returns a job number > 0, or SP_ERROR when the document cannot be
    // started (for instance the file cannot be created) or is already started.
    int startDoc(std::string_view documentName);
    // Each returns a positive number, or SP_ERROR when called out of order
    // or when the device refuses.
    int startPage();
    int endPage();
    int endDoc();
    // Ends the job without output: the printer discards it, a PDF file is removed.
    int abortDoc();

private:
    enum class Phase { Idle, Document, Page };

    QPrinter* printer_ = nullptr;
    QPdfWriter* writer_ = nullptr;
    QString path_;
    Phase phase_ = Phase::Idle;
    int pages_ = 0;
};
