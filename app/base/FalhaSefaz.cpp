/*
 * Sorts a task's exception by rethrowing it, so Erro must not be null; the specific types are
 * caught first.
 */
#include "app/base/FalhaSefaz.h"

std::optional<TFalhaSefaz> FalhaDaSefaz(std::exception_ptr Erro) {
    try {
        std::rethrow_exception(Erro);
    } catch (const EAbort&) {
        return std::nullopt;
    } catch (const EFalhaComunicacaoDFe& e) {
        return TFalhaSefaz{e.Etapa, e.what()};
    } catch (const std::exception& e) {
        return TFalhaSefaz{std::nullopt, e.what()};
    }
}
