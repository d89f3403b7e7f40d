/*
 * Keeps a table from target names to openers, and signals each registration so that listeners can
 * enable or disable what depends on it.
 */
#include "app/formtargets.h"

namespace vm::app {

FormTargets& FormTargets::instance()
{
    static FormTargets targets;
    return targets;
}

void FormTargets::setOpener(const QString& target, FormOpener opener)
{
    // Passing an empty function unregisters the target, and has() then reports false.
    if (opener)
        m_openers.insert(target, std::move(opener));
    else
        m_openers.remove(target);
    emit changed();
}

bool FormTargets::has(const QString& target) const { return m_openers.contains(target); }

bool FormTargets::open(const QString& target, const QString& argument) const
{
    const auto it = m_openers.constFind(target);
    if (it == m_openers.constEnd())
        return false;
    // A copy: the opener may replace itself.
    const FormOpener opener = it.value();
    opener(argument);
    return true;
}

}
