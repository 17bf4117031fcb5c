#include "app/cte/registro/AutorizacaoCTe.h"

#include <utility>

#include "app/base/FinanceiroCTe.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"

void GravarAutorizacaoCTe(TDataSet& Nota, const TAutorizacaoCTe& Autorizacao) {
    const std::string autorizado = "O CT-e " + Autorizacao.Numero + " foi autorizado pela SEFAZ";
    TDataSet::TMemoria antes = Nota.GuardarMemoria();
    try {
        EmTransacao(Nota.Conexao(), [&] {
            if (!Nota.RelerSeNaoRelido())
                throw EROZuException("O CT-e " + Autorizacao.Numero + " foi excluído do servidor.");
            TravarNota(Nota, "INDEX", "nada foi gravado.");
            Nota.Edit();
            Nota.FieldByName("Enviada").SetAsInteger(1);
            if (Autorizacao.EnviadoAgora) {
                Nota.FieldByName("Cancelada").SetAsInteger(0);
                Nota.FieldByName("Inutilizada").SetAsInteger(0);
            }
            Nota.FieldByName("HoraSaida").SetAsDateTime(Now());
            Nota.FieldByName("Chave_acesso").SetAsString(Autorizacao.Chave);
            if (!Autorizacao.Recibo.empty()) Nota.FieldByName("Recibo").SetAsString(Autorizacao.Recibo);
            Nota.FieldByName("Protocolo").SetAsString(Autorizacao.Protocolo);
            Nota.Post();
        });
    } catch (const std::exception& Falha) {
        Tentar([&] { Nota.Cancel(); });
        try {
            Nota.Refresh();
        } catch (const std::exception&) {
            Tentar([&] { Nota.VoltarSemReler(std::move(antes)); });
        }
        if (!dynamic_cast<const EBancoDados*>(&Falha))
            throw EROZuException(autorizado + " (protocolo " + Autorizacao.Protocolo + "). " + Falha.what());
        throw EAutorizacaoNaoGravada(TextoRespostaNaoGravada(autorizado, Autorizacao.Protocolo, "GERAR CTE"));
    }
}
