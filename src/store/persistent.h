#pragma once
// The common root of every class that is written into an archive, and the
// runtime class record that names it there.

#include <cstdint>
#include <map>
#include <string>

namespace lawcrate {

class Archive;
class Persistent;

struct RuntimeClass {
    const char* name;
    std::uint16_t schema;    // 0xFFFF: not serializable
    Persistent* (*create)(); // null for abstract classes
    const RuntimeClass* base;

    bool isDerivedFrom(const RuntimeClass* other) const {
        for (const RuntimeClass* c = this; c; c = c->base)
            if (c == other) return true;
        return false;
    }
};

class Persistent {
  public:
    static const RuntimeClass classInfo;
    virtual ~Persistent() = default;
    virtual const RuntimeClass* runtimeClass() const { return &classInfo; }
    virtual void Serialize(Archive&) {}
    bool IsKindOf(const RuntimeClass* cls) const { return runtimeClass()->isDerivedFrom(cls); }
};

// The classes an archive may create by name. Names compare exactly.
class ClassRegistry {
  public:
    void add(const RuntimeClass* cls) { classes_[cls->name] = cls; }
    const RuntimeClass* find(const std::string& name) const {
        auto it = classes_.find(name);
        return it == classes_.end() ? nullptr : it->second;
    }

  private:
    std::map<std::string, const RuntimeClass*, std::less<>> classes_;
};

template <class T> Persistent* createPersistent() {
    return new T;
}

} // namespace lawcrate

// Declares the runtime class record of a persistent class.
#define LAWCRATE_PERSISTENT()                                                                      \
  public:                                                                                          \
    static const ::lawcrate::RuntimeClass classInfo;                                               \
    const ::lawcrate::RuntimeClass* runtimeClass() const override {                                \
        return &classInfo;                                                                         \
    }

// Defines it. storedName is the class name written into streams and looked
// up when they are read: it belongs to the file format, so it is spelled out
// here and never derived from the C++ name.
#define LAWCRATE_DEFINE_PERSISTENT(Class, storedName, Base, schema)                                \
    const ::lawcrate::RuntimeClass Class::classInfo{                                               \
        storedName, schema, &::lawcrate::createPersistent<Class>, &Base::classInfo};
