#pragma once

#include <QObject>

// Qt Test classes of one folder run in one executable: each test file registers its
// class with TELLABY_REGISTER_TEST and QtTestMain.cpp runs them all in turn.
namespace tellaby::test {

using TTestFactory = QObject* (*)();
bool RegisterTest(const char* Name, TTestFactory Factory);

} // namespace tellaby::test

#define TELLABY_REGISTER_TEST(Class)                                                               \
    [[maybe_unused]] static const bool Class##Registered =                                         \
        ::tellaby::test::RegisterTest(#Class, []() -> QObject* { return new Class; })
