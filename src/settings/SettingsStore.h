#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tellaby {

// Raised by a read of a value that is not text, or by a write that fails.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whose settings: the user's own, or those of every user of the machine.
enum class SettingsRoot { CurrentUser, LocalMachine };

// One section of the native settings store, read and written a value at a time, every
// value as text. The path names folders of the store and the section a file in them
// (~/.config/Quenfold Software/Tellaby.conf for the game); on Windows the native store is
// the registry, where they name keys. A path may be written with backslashes ("\A\B").
class SettingsStore {
public:
    SettingsStore(QString path, QString section, SettingsRoot root = SettingsRoot::CurrentUser);

    QString path() const { return m_path; }
    QString section() const { return m_section; }
    SettingsRoot root() const { return m_root; }

    // Reads: a missing value gives Fallback; text that is not a number (a boolean is a
    // number, non-zero for true) gives Fallback too. A value that is not text throws
    // SettingsError("Invalid data type for '<Name>'").
    bool boolValue(const QString& name, bool fallback = false) const;
    std::int32_t integerValue(const QString& name, std::int32_t fallback = 0) const;
    QString stringValue(const QString& name, const QString& fallback = {}) const;

    // Writes store text ("1"/"0" for booleans, decimal for integers), on disk at once. A
    // section that cannot be created throws "Failed to create key <Section>"; a value that
    // cannot be stored throws "Failed to set data for '<Name>'", and is not kept.
    void setBoolValue(const QString& name, bool value);
    void setIntegerValue(const QString& name, std::int32_t value);
    void setStringValue(const QString& name, const QString& value);

private:
    QString m_path;
    QString m_section;
    SettingsRoot m_root;
};

} // namespace tellaby
