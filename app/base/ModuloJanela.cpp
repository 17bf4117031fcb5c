/*
 * Keeps a pointer to the data module in a dynamic property of a window and finds it by climbing
 * the parents.
 */
#include "app/base/ModuloJanela.h"

#include <stdexcept>

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* Propriedade = "talviModulo";

}  // namespace

void LigarModuloJanela(QWidget& Janela, Tfrmmodule& Modulo) {
    Janela.setProperty(Propriedade, QVariant::fromValue(static_cast<void*>(&Modulo)));
}

Tfrmmodule& ModuloDaJanela(const QWidget* Janela) {
    for (const QWidget* w = Janela; w; w = w->parentWidget()) {
        const QVariant modulo = w->property(Propriedade);
        // A property never set reads as an invalid QVariant, which sends the search to the parent.
        if (modulo.isValid()) return *static_cast<Tfrmmodule*>(modulo.value<void*>());
    }
    throw std::runtime_error("A janela não pertence a uma janela principal com módulo de dados.");
}
