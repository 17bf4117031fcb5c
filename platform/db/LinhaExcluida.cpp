/*
 * Words the messages for a record that is gone, each built on the one before: OndeMudou gives the
 * place, TextoExcluido puts the name before it, and TextoGravacaoRecusada adds what became of the
 * typed values, for ELinhaExcluida to carry.
 */
#include "platform/db/LinhaExcluida.h"

#include "platform/db/DataSet.h"

std::string OndeMudou(bool NaoRelido) {
    return NaoRelido ? " NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA" : " EM OUTRA ESTAÇÃO";
}

std::string TextoExcluido(const TNomeRegistro& Registro, bool NaoRelido) {
    return Registro.Nome + (Registro.Feminino ? " FOI EXCLUÍDA" : " FOI EXCLUÍDO") + OndeMudou(NaoRelido);
}

namespace {

std::string TextoGravacaoRecusada(const TNomeRegistro& R, bool NaoRelido) {
    const std::string digitado = TextoExcluido(R, NaoRelido) +
                                 ". Os registros foram lidos de novo. O que foi digitado " +
                                 (R.Feminino ? "nela" : "nele") + " não foi gravado";
    // Without an Especie no new record is offered, so the text stops before saying the values were
    // kept.
    if (R.Especie.empty()) return digitado + ".";
    return digitado + ", mas foi guardado: pode ser incluído como" + (R.Feminino ? " uma nova " : " um novo ") +
           R.Especie + ", para conferir e gravar, ou descartado.";
}

}  // namespace

// Keeps a plain pointer to the dataset, which must outlive the exception; the name and the typed
// values are held by the exception itself.
ELinhaExcluida::ELinhaExcluida(TDataSet& DataSet, const TNomeRegistro& Registro, std::vector<QVariant> Digitado,
                               bool NaoRelido)
    : EBancoDados(TextoGravacaoRecusada(Registro, NaoRelido),
                  DataSet.Name() + ": a linha gravada não está mais na tabela " + DataSet.UpdateTable()),
      dataSet_(&DataSet),
      registro_(Registro),
      digitado_(std::move(Digitado)) {}
