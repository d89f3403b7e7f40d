#pragma once

#include <QString>
#include <exception>

namespace vm {

// A failure as the program reports it: a number, where it came from, and a readable text.
struct Failure {
    int number = 0;
    QString source;
    QString description;

    bool isSet() const { return number != 0; }
};

// The current error of the calling thread. Routines that report failures without throwing
// (the registry class, shell open) set it; callers read it right after the call.
const Failure& currentError();
void setCurrentError(const Failure& failure);
void clearCurrentError();

// Carries a Failure between nested routines of one class. It is always caught before it could
// reach a Qt slot or event handler; public entry points turn it into the current error.
class FailureError : public std::exception {
public:
    explicit FailureError(Failure f) : failure(std::move(f)) {}
    const char* what() const noexcept override { return "vm::FailureError"; }
    Failure failure;
};

// The program's executable base name, used as the start of failure sources ("velmorane").
QString programBaseName();

// The system's text for an errno value, in the user's language.
QString errnoText(int code);

}
