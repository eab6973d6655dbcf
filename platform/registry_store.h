// The stand-in for the registry: one INI file per root key in the settings
// folder ("registry-HKCU.ini", "registry-HKLM.ini", "registry-HKCR.ini"); a
// key is a section named by its path, a value a line "name=type:data" (the
// default value of a key is named "@"). Key paths and value names match
// without regard to case. On a new machine every key is absent.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace RegistryStore {

// The predefined root handles.
constexpr quint32 kClassesRoot = 0x80000000u;
constexpr quint32 kCurrentUser = 0x80000001u;
constexpr quint32 kLocalMachine = 0x80000002u;

// Value types.
constexpr int kText = 1;
constexpr int kExpandText = 2;
constexpr int kBinary = 3;
constexpr int kNumber32 = 4;

// A value as the registry holds it: its type and its bytes (a text in the
// system code page, CP932, with its closing NUL; a number as four bytes,
// lowest first).
struct Value {
    int type = 0;
    QByteArray data;
};

// Builders of the usual value kinds.
Value TextValue(const QString& text, int type = kText);
Value NumberValue(quint32 number);
Value BinaryValue(const QByteArray& bytes);

// The file of a root; empty for a root we do not know.
QString RootFilePath(quint32 root);

// True when the key exists (written itself, or the parent of one that was).
bool KeyExists(quint32 root, const QString& path);
// The value, or nullopt when the key or the value is missing.
std::optional<Value> ReadValue(quint32 root, const QString& path, const QString& name);
// Writes the value, creating the key; false when it cannot.
[[nodiscard]] bool WriteValue(quint32 root, const QString& path, const QString& name, const Value& value);

}  // namespace RegistryStore
