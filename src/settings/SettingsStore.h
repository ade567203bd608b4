#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tellaby {

// Raised by a read of a value that is not text, or by a write that fails.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The roots a settings path can lie under.
enum class SettingsRoot { ClassesRoot, CurrentUser, LocalMachine, USERS, CurrentConfig, DynData };

// A typed cursor over the per-user settings store: the caller picks a root, a key
// path, a section and a value name, then reads or writes one value. Every value is
// stored as text. On Windows the path is a registry key below the root; elsewhere the
// path names a folder of the native per-user store and the section a file in it
// (~/.config/Quenfold Software/Tellaby.conf for the game).
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(QObject* owner = nullptr);
    ~SettingsStore() override;

    SettingsRoot registryKey() const { return m_registryKey; }
    void setRegistryKey(SettingsRoot value);
    QString path() const { return m_path; }
    void setPath(const QString& value);

    bool defaultBool = false;
    std::int32_t defaultInteger = 0;
    QString section;
    QString valueName;
    QString defaultString;

    // Reads: a missing value gives the default. A value that is not text throws
    // SettingsError("Invalid data type for '<ValueName>'").
    bool boolValue() const;
    std::int32_t integerValue() const;
    QString stringValue() const;

    // Writes store text ("1"/"0" for booleans, decimal for integers). A section that
    // cannot be created throws "Failed to create key <Section>"; a value that cannot
    // be stored throws "Failed to set data for '<ValueName>'".
    void setBoolValue(bool value);
    void setIntegerValue(std::int32_t value);
    void setStringValue(const QString& value);

private:
    SettingsRoot m_registryKey = SettingsRoot::CurrentUser;
    QString m_path;
};

} // namespace tellaby
