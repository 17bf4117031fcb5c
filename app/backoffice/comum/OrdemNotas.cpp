/*
 * Keeps one saved order and one count for the whole program, so each DesligarOrdemNotas needs its
 * own RestaurarOrdemNotas.
 */
#include "app/backoffice/comum/OrdemNotas.h"

#include <vector>

#include "platform/db/DataSet.h"

namespace {

std::vector<TOrdem> ordemGuardada;
int janelasAbertas = 0;

}  // namespace

void DesligarOrdemNotas(TDataSet& Notas) {
    if (janelasAbertas++ > 0) return;
    ordemGuardada = Notas.Ordem();
    Notas.SetOrdem({});
}

void RestaurarOrdemNotas(TDataSet& Notas) {
    if (--janelasAbertas == 0) Notas.SetOrdem(ordemGuardada);
}
