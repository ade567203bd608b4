#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tellaby {

// Raised by a read of a value that is not text, or by a write that fails.
class ERegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The roots a settings path can lie under.
enum class TRegistryKeys {
    CLASSES_ROOT,
    CURRENT_USER,
    LOCAL_MACHINE,
    USERS,
    CURRENT_CONFIG,
    DYN_DATA
};

// A typed cursor over the per-user settings store: the caller picks a root, a key
// path, a section and a value name, then reads or writes one value. Every value is
// stored as text. On Windows the path is a registry key below the root; elsewhere the
// path names a folder of the native per-user store and the section a file in it
// (~/.config/Quenfold Software/Tellaby.conf for the game).
class TCDKRegistry : public QObject {
    Q_OBJECT
public:
    explicit TCDKRegistry(QObject* Owner = nullptr);
    ~TCDKRegistry() override;

    TRegistryKeys RegistryKey() const { return FRegistryKey; }
    void SetRegistryKey(TRegistryKeys Value);
    QString Path() const { return FPath; }
    void SetPath(const QString& Value);

    bool DefaultBool = false;
    std::int32_t DefaultInteger = 0;
    QString Section;
    QString ValueName;
    QString DefaultString;

    // Reads: a missing value gives the default. A value that is not text throws
    // ERegistryError("Invalid data type for '<ValueName>'").
    bool BoolValue() const;
    std::int32_t IntegerValue() const;
    QString StringValue() const;

    // Writes store text ("1"/"0" for booleans, decimal for integers). A section that
    // cannot be created throws "Failed to create key <Section>"; a value that cannot
    // be stored throws "Failed to set data for '<ValueName>'".
    void SetBoolValue(bool Value);
    void SetIntegerValue(std::int32_t Value);
    void SetStringValue(const QString& Value);

private:
    TRegistryKeys FRegistryKey = TRegistryKeys::CURRENT_USER;
    QString FPath;
};

} // namespace tellaby
