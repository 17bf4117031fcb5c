#include "app/base/SituacaoCTe.h"

#include "app/base/ExclusaoRegistro.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/Prompter.h"
#include "platform/db/DataSet.h"

TSituacaoCTe TravarSituacaoCTe(TDataSet& Nota, const std::string& Efeito) {
    return {TravarNota(Nota, "Enviada", Efeito).toInt() == 1, TravarNota(Nota, "Cancelada", Efeito).toInt() == 1,
            TravarNota(Nota, "denegada", Efeito).toString() == "1"};
}

bool ExcluirCTeNaoEnviado(TDataSet& Nota, const std::vector<TDataSet*>& Vizinhos, const std::function<void()>& Passos) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    try {
        ExcluirRegistro(Nota, {"O CTE " + numero}, Vizinhos, [&] {
            if (TravarSituacaoCTe(Nota, "nada foi excluído.").Enviada)
                throw EExclusaoRecusada(
                    "ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
            Passos();
        });
    } catch (const EExclusaoRecusada& Recusa) {
        Prompter().Mensagem(Recusa.what());
        return false;
    }
    return true;
}
