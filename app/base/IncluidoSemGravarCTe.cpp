/*
 * Keeps one process-wide set of pairs made of the dataset's address and the text of its current
 * record's INDEX. Marking inserts, forgetting erases and the query looks up, so the same record
 * reached through another dataset object does not count as marked.
 */
#include "app/base/IncluidoSemGravarCTe.h"

#include <set>
#include <utility>

#include <QString>

#include "platform/db/DataSet.h"

namespace {

// The editor's dataset and the record's key.
using TIncluido = std::pair<const TDataSet*, QString>;

std::set<TIncluido>& Incluidos() {
    static std::set<TIncluido> incluidos;
    return incluidos;
}

TIncluido Atual(TDataSet& Nota) { return {&Nota, Nota.FieldByName("INDEX").Value().toString()}; }

}  // namespace

void MarcarIncluidoSemGravarCTe(TDataSet& Nota) { Incluidos().insert(Atual(Nota)); }

void EsquecerIncluidoSemGravarCTe(TDataSet& Nota) { Incluidos().erase(Atual(Nota)); }

bool IncluidoSemGravarCTe(TDataSet& Nota) { return Incluidos().contains(Atual(Nota)); }
