#include "RURRegis.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace tellaby {

namespace {

[[noreturn]] void Fail(const QString& Message)
{
    throw ERegistryError(Message.toStdString()); // toStdString gives UTF-8
}

[[noreturn]] void FailCreateKey(const QString& Section)
{
    Fail(QStringLiteral("Failed to create key ") + Section);
}

[[noreturn]] void FailSetData(const QString& ValueName)
{
    Fail(QStringLiteral("Failed to set data for '") + ValueName + QLatin1Char('\''));
}

// A decimal signed 32-bit number and nothing else: an optional sign, then digits.
bool ParseInt32(const QString& Text, std::int32_t& Value)
{
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    qsizetype I = 0;
    bool Negative = false;
    if (!Text.isEmpty() && (Text[0] == u'+' || Text[0] == u'-')) {
        Negative = Text[0] == u'-';
        ++I;
    }
    if (I == Text.size())
        return false;
    std::int64_t Magnitude = 0;
    for (; I < Text.size(); ++I) {
        const char16_t C = Text[I].unicode();
        if (C < u'0' || C > u'9')
            return false;
        Magnitude = Magnitude * 10 + (C - u'0');
        if (Magnitude > Limit)
            return false;
    }
    if (!Negative && Magnitude == Limit)
        return false;
    Value = static_cast<std::int32_t>(Negative ? -Magnitude : Magnitude);
    return true;
}

// "\A\B" and "A\B" name the same key.
QStringList KeyParts(const QString& Path)
{
    return Path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

#ifdef Q_OS_WIN

QString RootName(TRegistryKeys Root)
{
    switch (Root) {
    case TRegistryKeys::CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case TRegistryKeys::CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case TRegistryKeys::LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case TRegistryKeys::USERS:
        return QStringLiteral("HKEY_USERS");
    case TRegistryKeys::CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case TRegistryKeys::DYN_DATA:
        return QStringLiteral("HKEY_DYN_DATA");
    }
    return {};
}

// The full key name; naming the root keeps QSettings from putting "Software" in front.
QString KeyName(TRegistryKeys Root, const QString& Path, const QString& Section = {})
{
    QStringList Parts = KeyParts(Path);
    Parts.prepend(RootName(Root));
    if (!Section.isEmpty())
        Parts.append(Section);
    return Parts.join(QLatin1Char('\\'));
}

std::optional<QVariant> ReadStored(TRegistryKeys Root, const QString& Path, const QString& Section,
                                   const QString& ValueName)
{
    // Read through the path key so that a missing section key is not created.
    QSettings Store(KeyName(Root, Path), QSettings::NativeFormat);
    Store.setFallbacksEnabled(false);
    const QString Key = Section.isEmpty() ? ValueName : Section + QLatin1Char('/') + ValueName;
    if (!Store.contains(Key))
        return std::nullopt;
    return Store.value(Key);
}

void WriteStored(TRegistryKeys Root, const QString& Path, const QString& Section,
                 const QString& ValueName, const QString& Text)
{
    QSettings Store(KeyName(Root, Path, Section), QSettings::NativeFormat);
    // Asking creates the section key, read-write if it can.
    if (!Store.isWritable())
        FailCreateKey(Section);
    Store.setValue(ValueName, Text);
    Store.sync();
    if (Store.status() != QSettings::NoError)
        FailSetData(ValueName);
}

#else

// The key path names folders of the native store and the section names a file in them;
// a section directly below the root is a file of its own. With neither there is no store.
std::unique_ptr<QSettings> OpenSection(TRegistryKeys Root, const QString& Path,
                                       const QString& Section)
{
    QString Folder = KeyParts(Path).join(QLatin1Char('/'));
    QString File = Section;
    if (Folder.isEmpty())
        std::swap(Folder, File);
    if (Folder.isEmpty())
        return nullptr;
    const auto Scope =
        Root == TRegistryKeys::LOCAL_MACHINE ? QSettings::SystemScope : QSettings::UserScope;
    auto Store = std::make_unique<QSettings>(QSettings::NativeFormat, Scope, Folder, File);
    // Only the section's own file counts: a missing value must read as the default.
    Store->setFallbacksEnabled(false);
    return Store;
}

std::optional<QVariant> ReadStored(TRegistryKeys Root, const QString& Path, const QString& Section,
                                   const QString& ValueName)
{
    const auto Store = OpenSection(Root, Path, Section);
    if (!Store || !Store->contains(ValueName))
        return std::nullopt;
    return Store->value(ValueName);
}

void WriteStored(TRegistryKeys Root, const QString& Path, const QString& Section,
                 const QString& ValueName, const QString& Text)
{
    const auto Store = OpenSection(Root, Path, Section);
    if (!Store || !QDir().mkpath(QFileInfo(Store->fileName()).absolutePath()))
        FailCreateKey(Section);
    const std::optional<QVariant> Old =
        Store->contains(ValueName) ? std::optional(Store->value(ValueName)) : std::nullopt;
    Store->setValue(ValueName, Text);
    // QSettings saves through a temporary file and a rename: a failure leaves the old file.
    Store->sync();
    if (Store->status() != QSettings::NoError) {
        // A change QSettings could not save stays in its process-wide cache of the file,
        // where later reads would see it and the next save would store it: take it back.
        if (Old)
            Store->setValue(ValueName, *Old);
        else
            Store->remove(ValueName);
        FailSetData(ValueName);
    }
}

#endif

// The value's text, or nothing when the section or the value is missing.
std::optional<QString> ReadText(const TCDKRegistry& Registry)
{
    const auto Stored =
        ReadStored(Registry.RegistryKey(), Registry.Path(), Registry.Section, Registry.ValueName);
    if (!Stored)
        return std::nullopt;
    if (Stored->typeId() != QMetaType::QString)
        Fail(QStringLiteral("Invalid data type for '") + Registry.ValueName + QLatin1Char('\''));
    return Stored->toString();
}

} // namespace

TCDKRegistry::TCDKRegistry(QObject* Owner) : QObject(Owner) {}

TCDKRegistry::~TCDKRegistry() = default;

// Every read and write opens the store afresh, so a new root or path needs no other step.
void TCDKRegistry::SetRegistryKey(TRegistryKeys Value)
{
    FRegistryKey = Value;
}

void TCDKRegistry::SetPath(const QString& Value)
{
    FPath = Value;
}

bool TCDKRegistry::BoolValue() const
{
    std::int32_t Number = DefaultBool ? 1 : 0;
    if (const auto Text = ReadText(*this))
        ParseInt32(*Text, Number);
    return Number != 0;
}

std::int32_t TCDKRegistry::IntegerValue() const
{
    std::int32_t Number = DefaultInteger;
    if (const auto Text = ReadText(*this))
        ParseInt32(*Text, Number);
    return Number;
}

QString TCDKRegistry::StringValue() const
{
    return ReadText(*this).value_or(DefaultString);
}

void TCDKRegistry::SetBoolValue(bool Value)
{
    SetStringValue(Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCDKRegistry::SetIntegerValue(std::int32_t Value)
{
    SetStringValue(QString::number(Value));
}

void TCDKRegistry::SetStringValue(const QString& Value)
{
    WriteStored(FRegistryKey, FPath, Section, ValueName, Value);
}

} // namespace tellaby
