// Controllers register their class, bindable scene fields and button handlers here once, keyed by
// class name; scene files refer to them by those names.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {

// Resolves a path written in a scene file to an object of the scene being built; throws a
// std::runtime_error naming the missing path.
using PathResolver = std::function<GameObject*(const std::string& path)>;

// A button handler with its class erased. The int is passed on every call, and takesArg tells the
// scene loader whether the scene must supply it or must leave it out.
struct HandlerInfo {
    bool takesArg = false;
    std::function<void(Behaviour&, int)> call;
};

using FieldBinder = std::function<void(Behaviour&, const nlohmann::json&, const PathResolver&)>;

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::map<std::string, FieldBinder> fields;
    // Fields every scene that holds the class must bind: a scene that leaves one out fails to
    // load, as a typo does.
    std::vector<std::string> links;
    std::map<std::string, HandlerInfo> handlers;
};

// Builds a component from a scene-file key that the engine core does not know ("character").
using ComponentFactory =
    std::function<void(GameObject&, const nlohmann::json&, const PathResolver&)>;

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Converts one JSON value to a field's type, chosen at compile time. Errors say only what was
// expected; the caller adds the file, object and field.
template <class T>
T BindOne(const nlohmann::json& value, const PathResolver& resolve) {
    if constexpr (std::is_same_v<T, GameObject*>) {
        if (!value.is_string()) throw std::runtime_error("expected an object path");
        return resolve(value.get<std::string>());
    } else if constexpr (std::is_pointer_v<T>) {
        using C = std::remove_pointer_t<T>;
        static_assert(std::is_base_of_v<Component, C>,
                      "bindable pointers are objects or components");
        if (!value.is_string()) throw std::runtime_error("expected an object path");
        GameObject* o = resolve(value.get<std::string>());
        // The resolver throws for a missing path, so the object is used without a null check.
        C* c = o->GetComponent<C>();
        if (!c)
            throw std::runtime_error("object '" + value.get<std::string>() +
                                     "' has no such component");
        return c;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw std::runtime_error("expected a string");
        return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw std::runtime_error("expected true or false");
        return value.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!value.is_number()) throw std::runtime_error("expected a number");
        return value.get<T>();
    } else {
        // The condition depends on T, so it stops the build only when a field of an unsupported
        // type is registered.
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

}  // namespace detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T>
    ClassBuilder& Field(const std::string& name, T C::*member) {
        info_.fields[name] = [member](Behaviour& b, const nlohmann::json& value,
                                      const PathResolver& resolve) {
            C& self = static_cast<C&>(b);
            if constexpr (detail::IsVector<T>::value) {
                using E = typename T::value_type;
                if (!value.is_array()) throw std::runtime_error("expected a list");
                T list;
                // The list is filled aside, so a bad item throws before the member changes.
                for (auto& item : value) list.push_back(detail::BindOne<E>(item, resolve));
                self.*member = std::move(list);
            } else {
                self.*member = detail::BindOne<T>(value, resolve);
            }
        };
        return *this;
    }

    // A field the behaviour cannot work without (a window or a service it talks to).
    template <class T>
    ClassBuilder& Link(const std::string& name, T C::*member) {
        info_.links.push_back(name);
        return Field(name, member);
    }

    // The method's signature picks the overload: one without parameters lands here and its wrapper
    // ignores the int.
    ClassBuilder& Handler(const std::string& name, void (C::*method)()) {
        info_.handlers[name] = {false,
                                [method](Behaviour& b, int) { (static_cast<C&>(b).*method)(); }};
        return *this;
    }

    // Handlers that take an integer (or an enumeration) bound in the scene as "arg".
    template <class A>
    ClassBuilder& Handler(const std::string& name, void (C::*method)(A)) {
        static_assert(std::is_integral_v<A> || std::is_enum_v<A>);
        info_.handlers[name] = {true, [method](Behaviour& b, int arg) {
                                    (static_cast<C&>(b).*method)(static_cast<A>(arg));
                                }};
        return *this;
    }

private:
    // Refers to an entry inside the Registry's map, so the builder must not outlive the Registry.
    ClassInfo& info_;
};

class Registry {
public:
    // The registry the game fills at start-up.
    static Registry& Global();

    template <class C>
    ClassBuilder<C> Register(const std::string& name) {
        ClassInfo& info = classes_[name];
        info.name = name;
        info.create = [] { return std::make_unique<C>(); };
        info.fields.clear();
        info.links.clear();
        info.handlers.clear();
        return ClassBuilder<C>(info);
    }
    const ClassInfo* Find(const std::string& name) const {
        auto it = classes_.find(name);
        return it == classes_.end() ? nullptr : &it->second;
    }
    void RegisterComponent(const std::string& key, ComponentFactory factory) {
        components_[key] = std::move(factory);
    }
    const ComponentFactory* FindComponent(const std::string& key) const {
        auto it = components_.find(key);
        return it == components_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, ClassInfo> classes_;
    std::map<std::string, ComponentFactory> components_;
};

}  // namespace engine
