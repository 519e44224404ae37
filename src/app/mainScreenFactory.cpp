/*
 * Holds one program-wide main-screen maker, replaced by setMainScreenFactory; createMainScreen
 * calls it, or gives null while none is set.
 */
#include "app/mainScreenFactory.h"

namespace {
MainScreenFactory &mainScreenFactory()
{
    static MainScreenFactory factory;
    return factory;
}
} // namespace

void setMainScreenFactory(MainScreenFactory factory)
{
    mainScreenFactory() = std::move(factory);
}

Page *createMainScreen(const QString &accountKey)
{
    const MainScreenFactory &factory = mainScreenFactory();
    return factory ? factory(accountKey) : nullptr;
}
