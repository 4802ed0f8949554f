/*
 * Defines exception classes that carry their message through std::runtime_error and report their
 * own kind through the virtual TypeName. The plain kinds are stamped out by a macro, while the
 * argument kinds are written by hand because they also keep a parameter name. The hierarchy
 * decides what a catch clause accepts: catching ArgumentException by reference also takes the
 * out-of-range and null kinds.
 */
#pragma once
// The exception kinds the game raises and catches, named as the game's logs name them.
#include <stdexcept>
#include <string>

namespace Engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The exception's kind as it appears in logs ("ArgumentOutOfRangeException").
    virtual const char* TypeName() const { return "Exception"; }
};

// #Name turns the class name into the TypeName string, so the two cannot drift apart. The
// expansion ends in its own semicolon, so a use needs none.
#define ZE_EXCEPTION(Name, Base, DefaultMessage)                                     \
    class Name : public Base {                                                       \
    public:                                                                          \
        Name() : Base(DefaultMessage) {}                                             \
        explicit Name(const std::string& message) : Base(message) {}                 \
        const char* TypeName() const override { return #Name; }                      \
    };

ZE_EXCEPTION(SystemException, Exception, "System error.")
ZE_EXCEPTION(MissingReferenceException, Exception, "The object has been destroyed but you are still trying to access it.")
ZE_EXCEPTION(NullReferenceException, Exception, "Object reference not set to an instance of an object.")
ZE_EXCEPTION(InvalidOperationException, Exception, "Operation is not valid due to the current state of the object.")
ZE_EXCEPTION(NotSupportedException, Exception, "Specified method is not supported.")
ZE_EXCEPTION(IOException, Exception, "I/O error occurred.")
ZE_EXCEPTION(FormatException, Exception, "One of the identified items was in an invalid format.")

class ArgumentException : public Exception {
public:
    ArgumentException() : Exception("Value does not fall within the expected range.") {}
    explicit ArgumentException(const std::string& message) : Exception(message) {}
    // Folds the name into the text: "Bad index" with "i" makes what() read "Bad index (Parameter
    // 'i')". The other two constructors leave _paramName empty.
    ArgumentException(const std::string& message, const std::string& paramName)
        : Exception(message + " (Parameter '" + paramName + "')"), _paramName(paramName) {}
    const std::string& ParamName() const { return _paramName; }
    const char* TypeName() const override { return "ArgumentException"; }

protected:
    std::string _paramName;
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException() : ArgumentException("Specified argument was out of the range of valid values.") {}
    // A lone string here is the parameter name, not the message as in ArgumentException.
    explicit ArgumentOutOfRangeException(const std::string& paramName)
        : ArgumentException("Specified argument was out of the range of valid values.", paramName) {}
    // The parameter name comes first, the reverse of the base's order; both are strings, so
    // swapped arguments still compile.
    ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
        : ArgumentException(message, paramName) {}
    const char* TypeName() const override { return "ArgumentOutOfRangeException"; }
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException("Value cannot be null.", paramName) {}
    ArgumentNullException(const std::string& paramName, const std::string& message)
        : ArgumentException(message, paramName) {}
    const char* TypeName() const override { return "ArgumentNullException"; }
};

}  // namespace Engine
