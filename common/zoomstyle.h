#pragma once

#include <QProxyStyle>

namespace forms {

// The application's style: Fusion, with the sizes it draws controls at (check marks,
// frames, margins, arrows) multiplied by the zoom of the window a control is on, so that
// a zoomed window shows its controls enlarged as a whole.
class ZoomStyle : public QProxyStyle {
public:
    ZoomStyle();
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
};

} // namespace forms
