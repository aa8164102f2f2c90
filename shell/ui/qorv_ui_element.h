#pragma once
// A named element of a UI window, so that code can find it after the window is built. Only the
// direct children of a window's root are registered (QorvUiWindow::GetAllElements).
#include <string>

#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvUi {

class QorvUiElement : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Qorv.QorvCore.Scripts.QorvUi.QorvUiElement")

    std::string nameElements;

    // Whether this element is called `nameUi` (ordinal, case-sensitive).
    bool GetElement(const std::string& nameUi) const { return nameElements == nameUi; }

    // This element's object's component of type T when the element is called `nameUi` and the
    // object carries one; none otherwise.
    template <class T>
    T* IsType(const std::string& nameUi) const {
        if (nameElements != nameUi) return nullptr;
        return gameObject().GetComponent<T>();
    }

    RW_FIELDS(QorvUiElement, nameElements)
};

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvUi
