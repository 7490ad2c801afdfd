#pragma once
// A paint device that records the texts drawn on it with the position of
// each (the start of its baseline, in device pixels), so a test can read what
// a drawing routine wrote and where, whatever the font's rendering.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <vector>

class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF at;
    };

    TextRecorder(int width, int height, int dpi) : width_(width), height_(height), dpi_(dpi) {}
    ~TextRecorder() override = default;

    QPaintEngine* paintEngine() const override { return engine_.get(); }

    // The texts drawn so far, in drawing order.
    std::vector<Text> texts;

    // The first record of text, or null.
    const Text* find(const QString& text) const
    {
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == text; });
        return it == texts.end() ? nullptr : &*it;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmWidthMM: return width_ * 254 / (10 * dpi_);
        case PdmHeightMM: return height_ * 254 / (10 * dpi_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform) transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Shapes are not recorded.
        void drawPath(const QPainterPath&) override {}
        using QPaintEngine::drawPolygon;
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            device_.texts.push_back({item.text(), transform_.map(p)});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& device_;
        QTransform transform_;
    };

    int width_, height_, dpi_;
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>(*this);
};
