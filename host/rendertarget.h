#pragma once
// The file a render goes to, with the device context to draw it: a PNG
// image, or a PDF document of one page the size of the image.

#include <memory>

#include <QSize>
#include <QString>

class DeviceContext;

class RenderTarget {
public:
    // Chooses the kind by the file's suffix (.png or .pdf). `size` is in
    // device pixels at `dpi` pixels per inch. Raises HostError when the file
    // cannot be started.
    static std::unique_ptr<RenderTarget> create(const QString& path, QSize size, int dpi);

    virtual ~RenderTarget() = default;
    virtual DeviceContext& deviceContext() = 0;
    // Ends the drawing and writes the file; raises HostError when it cannot
    // be written. A target destroyed without finishing leaves no file.
    virtual void finish() = 0;
};
