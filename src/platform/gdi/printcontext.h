#pragma once
// A device context for a print job on a printer or a PDF file, with the
// platform's document and page calls. Capabilities can be read before the
// document starts; drawing is possible between startDoc and endDoc. The origin
// is the top left corner of the printable area.

#include "platform/gdi/devicecontext.h"

#include <string>
#include <string_view>

class PdfFileWriter;
class QPrinter;

// Failure codes of the job calls (success is a positive number).
enum : int {
    SP_ERROR = -1,
};

class PrintContext : public DeviceContext {
public:
    explicit PrintContext(QPrinter& printer);
    // A job on a PDF file puts the file in place when it ends; one that fails
    // or is aborted leaves the file that was there before.
    explicit PrintContext(PdfFileWriter& writer);
    ~PrintContext() override;

    // Returns a job number > 0, or SP_ERROR when the document cannot be
    // started (for instance the file cannot be created) or is already started.
    // errorText() then says why, where the device gives a reason.
    int startDoc(std::string_view documentName);
    // Each returns a positive number, or SP_ERROR when called out of order
    // or when the device refuses.
    int startPage();
    int endPage();
    // SP_ERROR also when the PDF file cannot be written; errorText() says why.
    int endDoc();
    // Ends the job without output: the printer discards it, a PDF file is not written.
    int abortDoc();
    // The file error ("path: reason") of the last failed startDoc or endDoc on a PDF file.
    std::string errorText() const;

private:
    enum class Phase { Idle, Document, Page };

    QPrinter* printer_ = nullptr;
    PdfFileWriter* writer_ = nullptr;
    Phase phase_ = Phase::Idle;
    int pages_ = 0;
};
