#pragma once

#include <QString>
#include <stdexcept>

// An error of an exchange that the transport does not trap itself. It carries
// the text a message box would show and is caught at the window's handler.
class LinkError : public std::runtime_error
{
public:
    explicit LinkError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};
