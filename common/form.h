#pragma once

#include "container.h"

#include <QApplication>

namespace forms {

// The frame of a form: its outer Width and Height less these give the client area.
constexpr double FrameWidthTwips = 240;
constexpr double FrameHeightTwips = 400;

// A top-level window. Events: Load once before it is first shown; Resize when it is
// first shown and after each size change; Activate once, after that first Resize.
// Closing the window ends the program.
class Form : public Container {
public:
    Form();

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // Outer size in twips: the client area plus the frame allowance.
    double Width() const;
    void setWidth(double twips);
    double Height() const;
    void setHeight(double twips);
    void setClientSizeTwips(double width, double height);
    void setPositionTwips(double left, double top);

    // Classroom zoom of the whole window, 100 % to 300 % in steps of 25 %: Ctrl and +,
    // Ctrl and -, Ctrl and 0. Sizes in twips and the surfaces' scales do not change.
    static constexpr qreal MinZoom = 1;
    static constexpr qreal MaxZoom = 3;
    static constexpr qreal ZoomStep = 0.25;
    void setZoom(qreal zoom);
    void zoomIn() { setZoom(zoom() + ZoomStep); }
    void zoomOut() { setZoom(zoom() - ZoomStep); }

    // Raises Load (the first time), then shows the window.
    void showForm();

    std::function<void()> onLoad;
    std::function<void()> onResize;
    std::function<void()> onActivate;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void resizeClient(QSize logical);

    QString m_tag;
    bool m_loaded = false;
    bool m_shown = false;
    QSize m_resizedTo;
};

// The application: one style and default font for every program, so the pictures do
// not depend on the desktop.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    // Shows the form (raising Load) and runs the event loop.
    int run(Form& form);
};

} // namespace forms
