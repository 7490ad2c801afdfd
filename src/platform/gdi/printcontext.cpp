#include "platform/gdi/printcontext.h"

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>

namespace {

int nextJobNumber()
{
    static int counter = 0;
    return ++counter;
}

}  // namespace

PrintContext::PrintContext(QPrinter& printer)
    : DeviceContext(printer, Deferred::Start), printer_(&printer)
{
}

PrintContext::PrintContext(QPdfWriter& writer, QString path)
    : DeviceContext(writer, Deferred::Start), writer_(&writer), path_(std::move(path))
{
}

PrintContext::~PrintContext()
{
    if (phase_ != Phase::Idle) abortDoc();
}

int PrintContext::startDoc(std::string_view documentName)
{
    if (phase_ != Phase::Idle) return SP_ERROR;
    const QString name = QString::fromUtf8(documentName.data(), qsizetype(documentName.size()));
    if (printer_) printer_->setDocName(name);
    if (writer_) writer_->setTitle(name);
    if (!begin()) return SP_ERROR;
    phase_ = Phase::Document;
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
    phase_ = Phase::Document;
    return 1;
}

int PrintContext::endDoc()
{
    if (phase_ == Phase::Idle) return SP_ERROR;
    phase_ = Phase::Idle;
    return end() ? 1 : SP_ERROR;
}

int PrintContext::abortDoc()
{
    if (phase_ == Phase::Idle) return SP_ERROR;
    phase_ = Phase::Idle;
    if (printer_) printer_->abort();
    end();
    if (writer_) QFile::remove(path_);
    return 1;
}
