/*
 * Drives a print job on a printer or a PDF writer through three phases. startDoc moves from Idle
 * to Document, startPage and endPage alternate between Document and Page, and endDoc or abortDoc
 * return to Idle. Painting starts with begin() in startDoc and stops with end() in endDoc or
 * abortDoc. For a PDF writer the file is opened before painting begins and is committed or closed
 * after it ends. Which of printer_ and writer_ is set depends on the constructor used.
 */
#include "platform/gdi/printcontext.h"

#include <QPrinter>

#include "platform/automation/automationexception.h"
#include "platform/gdi/targets.h"

namespace {

int nextJobNumber()
{
    // Shared by every context, so job numbers run 1, 2, 3 across printers and files alike.
    static int counter = 0;
    return ++counter;
}

}  // namespace

PrintContext::PrintContext(QPrinter& printer)
    : DeviceContext(printer, Deferred::Start), printer_(&printer)
{
}

PrintContext::PrintContext(PdfFileWriter& writer) : DeviceContext(writer, Deferred::Start), writer_(&writer) {}

PrintContext::~PrintContext()
{
    // A job still running is aborted, so the printer discards it and the PDF file is never
    // committed.
    if (phase_ != Phase::Idle) abortDoc();
}

int PrintContext::startDoc(std::string_view documentName)
{
    if (phase_ != Phase::Idle) return SP_ERROR;
    const QString name = QString::fromUtf8(documentName.data(), qsizetype(documentName.size()));
    if (printer_) printer_->setDocName(name);
    if (writer_) writer_->setTitle(name);
    // The file must be open before begin() starts painting into it.
    if (writer_ && !writer_->file().open(QIODevice::WriteOnly)) return SP_ERROR;
    if (!begin()) {
        if (writer_) writer_->file().close();
        return SP_ERROR;
    }
    phase_ = Phase::Document;
    // Counts pages so that every startPage after the first asks the device for a new page.
    pages_ = 0;
    return nextJobNumber();
}

int PrintContext::startPage()
{
    if (phase_ != Phase::Document) return SP_ERROR;
    // The device opens its first page by itself when the document starts.
    if (pages_ > 0) {
        const bool opened = printer_ ? printer_->newPage() : writer_->newPage();
        if (!opened) return SP_ERROR;
    }
    ++pages_;
    phase_ = Phase::Page;
    return 1;
}

int PrintContext::endPage()
{
    if (phase_ != Phase::Page) return SP_ERROR;
    // No device call is made here; the next page is opened by the following startPage.
    phase_ = Phase::Document;
    return 1;
}

int PrintContext::endDoc()
{
    if (phase_ == Phase::Idle) return SP_ERROR;
    // Idle is set before end(), so the destructor does not abort a job whose endDoc already
    // failed.
    phase_ = Phase::Idle;
    if (!end()) {
        if (writer_) writer_->file().close();
        return SP_ERROR;
    }
    if (!writer_) return 1;
    try {
        // commit can throw AutomationException, which becomes SP_ERROR; errorText then gives the
        // file's reason.
        writer_->file().commit();
        return 1;
    } catch (const AutomationException&) {
        return SP_ERROR;
    }
}

int PrintContext::abortDoc()
{
    if (phase_ == Phase::Idle) return SP_ERROR;
    phase_ = Phase::Idle;
    if (printer_) printer_->abort();
    // The result of end() is ignored because the job is discarded either way.
    end();
    if (writer_) writer_->file().close();
    return 1;
}

std::string PrintContext::errorText() const { return writer_ ? writer_->file().errorText() : std::string(); }
