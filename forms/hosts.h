#pragma once

// The host parts a host makes for the layer's objects: one function each, defined by the
// host (the desktop's in qt_controls.cpp, qt_container.cpp and qt_form.cpp).

#include "widget.h"

#include <memory>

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

} // namespace forms
