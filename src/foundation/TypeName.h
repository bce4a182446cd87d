#pragma once
#include <string>
#include <typeinfo>

// Readable class names for log messages.
std::string DemangledName(const std::type_info& type);
// "Outer::PoolManager" -> "PoolManager".
std::string ShortName(const std::string& fullName);

template <class T> std::string FullClassName() {
    return DemangledName(typeid(T));
}
template <class T> std::string ClassName() {
    return ShortName(DemangledName(typeid(T)));
}
