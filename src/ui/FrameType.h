#pragma once
#include <string>

#include "foundation/TypeName.h"

// What the frame stack knows of a frame type before it makes one.

// The name a frame type's template is stored under: the class's own simple
// name, or its `static constexpr const char* TypeName` when it declares one.
template <class T> std::string FrameTypeName() {
    if constexpr (requires { T::TypeName; })
        return std::string(T::TypeName);
    else
        return ClassName<T>();
}

// The path a frame's template is loaded from: "<name>/<name>".
inline std::string FrameTemplatePath(const std::string& typeName) {
    return typeName + "/" + typeName;
}
template <class T> std::string FrameTemplatePath() {
    return FrameTemplatePath(FrameTypeName<T>());
}

// The name of a frame's close button, which the back key presses on the top frame.
inline constexpr const char* kFrameCloseButton = "CloseButton";
