#pragma once

// How the program reaches the library: every facade and permission object is
// made here, and the run's one permission object and current operator live here.

#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "registry/ClassFactory.h"

#include <QString>

#include <memory>

namespace tavik::ui {

// Creates one object of the library through its class factory; throws
// registry::NotRegistered when the library is not registered for this user.
template <class T> std::unique_ptr<T> createObject() {
    return registry::create<T>();
}

inline std::unique_ptr<eTavecDBCall> newFacade() {
    return createObject<eTavecDBCall>();
}

// The run's one permission object, made on first use and kept to the end.
mPower& power();

// The login name as the operator typed it at login; set once by the login.
const QString& currentOperator();
void setCurrentOperator(const QString& name);

// Shows the library's own boxes as plain boxes titled "TavikDll".
void installLibraryMessageHook();

} // namespace tavik::ui
