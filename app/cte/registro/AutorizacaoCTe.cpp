#include "app/cte/registro/AutorizacaoCTe.h"

#include <utility>
#include <vector>

#include "app/base/FinanceiroCTe.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SituacaoCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

void GravarAutorizacaoCTe(TDataSet& Nota, const TAutorizacaoCTe& Autorizacao) {
    const std::string autorizado = "O CT-e " + Autorizacao.Numero + " foi autorizado pela SEFAZ";
    TDataSet::TMemoria antes = Nota.GuardarMemoria();
    try {
        EmTransacao(Nota.Conexao(), [&] {
            if (!Nota.RelerSeNaoRelido())
                throw EROZuException("O CT-e " + Autorizacao.Numero + " foi excluído do servidor.");
            const std::vector<QVariant> gravado =
                TravarNota(Nota, std::vector<std::string>{"Enviada", "Protocolo"}, "nada foi gravado.");
            const bool enviada = gravado[0].toInt() == 1;
            const std::string protocolo = Trim(gravado[1].toString().toStdString());
            if (enviada && !protocolo.empty() && protocolo != Autorizacao.Protocolo)
                throw EROZuException("O registro já guarda outra autorização dele" + TextoProtocolo(protocolo) +
                                     ", gravada em outra estação: esta não foi gravada no registro e fica só no "
                                     "arquivo desta estação.");
            Nota.Edit();
            Nota.FieldByName("Enviada").SetAsInteger(1);
            Nota.FieldByName("denegada").SetAsString("0");
            // A cancellation follows an authorization: only one recorded since keeps its mark.
            if (!enviada) {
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

namespace {

// Where the clerk gets the DACTE and the mails of a record sent: here when this station keeps its files.
std::string ConselhoArquivos(Tfrmmodule& Modulo, const std::string& Chave, TpcnTipoAmbiente Ambiente) {
    if (ArquivosCTeNestaEstacao(Modulo, Chave, Ambiente))
        return " Para o DACTE e os e-mails, use REIMPRIMIR e Enviar Email.";
    return " O XML e o DACTE dele estão na estação que o emitiu: imprima o DACTE e envie os e-mails de lá, ou traga "
           "de lá o arquivo " +
           Chave + "-cte.xml e use REIMPRIMIR.";
}

// "O CT-e 5 está marcado como cancelado (caixa "Cancelada")" and the like; empty for a record marked neither.
std::string MarcasQueImpedem(const std::string& Numero, const TSituacaoCTe& Situacao) {
    std::string marcas, caixas;
    if (Situacao.Cancelada) {
        marcas = "como cancelado";
        caixas = "\"Cancelada\"";
    }
    if (Situacao.Denegada) {
        marcas += std::string(marcas.empty() ? "" : " e ") + "com o uso denegado";
        caixas += std::string(caixas.empty() ? "" : " e ") + "\"Denegada\"";
    }
    if (marcas.empty()) return "";
    const bool duas = Situacao.Cancelada && Situacao.Denegada;
    return "O CT-e " + Numero + " está marcado " + marcas + (duas ? " (caixas " : " (caixa ") + caixas +
           "): nada foi enviado. Se ele deve ser emitido, desmarque " + caixas +
           ", clique em Gravar e depois em GERAR CTE.";
}

}  // namespace

TEmissaoDecidida DecidirEmissaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                   bool MostradoEnviado) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    TSituacaoCTe situacao;
    EmLeituraTravada(Nota.Conexao(),
                     [&] { situacao = TravarSituacaoCTe(Modulo, Nota, Ambiente, "nada foi enviado."); });
    TEmissaoDecidida decisao;
    if (situacao.Guardada) {
        decisao.Acao = TEmissaoDecidida::TAcao::Concluir;
        decisao.Guardada = situacao.Guardada;
        return decisao;
    }
    const std::optional<TAutorizacaoGuardada> guardadaAqui = AutorizacaoDestaEstacao(Modulo, situacao, Ambiente);
    if (guardadaAqui && !MostradoEnviado && !situacao.Cancelada) {
        decisao.Acao = TEmissaoDecidida::TAcao::Concluir;
        decisao.Guardada = guardadaAqui;
        return decisao;
    }
    if (situacao.Enviada) {
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Reler = true;
        decisao.Recusa = TextoAutorizadoNoServidor(numero, situacao, !MostradoEnviado && !guardadaAqui.has_value()) +
                         ": nada foi enviado de novo, e a janela mostra o registro como o servidor o guarda." +
                         (situacao.Cancelada ? "" : ConselhoArquivos(Modulo, situacao.Chave, Ambiente));
        return decisao;
    }
    if (std::string marcas = MarcasQueImpedem(numero, situacao); !marcas.empty()) {
        decisao.Acao = TEmissaoDecidida::TAcao::Recusar;
        decisao.Recusa = std::move(marcas);
    }
    return decisao;
}
