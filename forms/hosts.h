#pragma once

// What a host defines for the layer: the host parts of the layer's objects, one function
// each (the desktop's in qt_controls.cpp, qt_container.cpp and qt_form.cpp), and the
// runtime's event loop and error report (the desktop's in qt_runtime.cpp).

#include "widget.h"

#include <memory>
#include <string>

namespace forms {

class ApplicationHost;
class CheckBox;
class ComboBox;
class CommandButton;
class Container;
class ContainerHost;
class Form;
class PictureBox;
class TextBox;

// A text box's host part also moves its cursor, which the platform keeps.
class TextHost : public WidgetHost {
public:
    virtual void setCursorPosition(int position) = 0;
};

std::unique_ptr<WidgetHost> makeHost(CommandButton& button, Container& container);
std::unique_ptr<WidgetHost> makeHost(CheckBox& box, Container& container);
std::unique_ptr<WidgetHost> makeHost(ComboBox& box, Container& container);
std::unique_ptr<TextHost> makeHost(TextBox& box, Container& container);
std::unique_ptr<ContainerHost> makeHost(PictureBox& box, Container& container);
// The part made for a form is its FormHost too.
std::unique_ptr<ContainerHost> makeHost(Form& form);
std::unique_ptr<ApplicationHost> makeApplicationHost(int& argc, char** argv);

// The runtime's host side. The host defines processPendingEvents() and interruptWait()
// of runtime.h too; waitForEvents() leaves a real wait to this: handle events as they
// come for `milliseconds` (more than 0), sleeping in between, or until interruptWait().
void waitForHostEvents(int milliseconds);
// Shows a run-time error's report to the user and returns once it is dismissed.
void showErrorReport(const std::u16string& text);

} // namespace forms
