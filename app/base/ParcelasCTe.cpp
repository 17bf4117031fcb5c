/*
 * Checks a CT-e's total against the instalments that stand for it and words what the clerk is
 * told. ConferirParcelasCTe locks the record, then follows one of two paths: the slots of
 * DUPLICATAS plus what is already settled, or the instalments held by the finance desk. Its result
 * carries all that the text functions need, so they read nothing from the database. The notices
 * compare a check made before the click with one made after it, while the refusal needs a single
 * check. Amounts are compared in whole cents.
 */
#include "app/base/ParcelasCTe.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "app/base/DuplicatasCTe.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/NumeroInutilizadoCTe.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TravasFinanceiro.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"

namespace {

// Receivable and payable wordings both count. A status that neither this nor Aberta knows keeps an
// instalment out of the desk's sum and list.
bool Quitada(const std::string& Quitado) { return Quitado == "RECEBIDA" || Quitado == "PAGA"; }
bool Aberta(const std::string& Quitado) { return Quitado == "A RECEBER" || Quitado == "A PAGAR"; }

std::string Texto(const QVariant& V) { return V.toString().toStdString(); }

struct TParcela {
    std::string Historico, Quitado;
    // In cents, as Centavos gives it.
    int64_t Valor = 0;
    int Slot = 0;  // the slot of DUPLICATAS it was written from, by its history; 0 for none
};

std::string Lista(const std::vector<TParcela>& Parcelas) {
    std::string texto;
    for (const TParcela& p : Parcelas)
        texto += std::string(texto.empty() ? "" : "; ") + "\"" + p.Historico + "\" (" + Reais(p.Valor) + ", " +
                 p.Quitado + ")";
    return texto;
}

// The desk's instalments as amounts to compare with what the record would write: a slot's parts (a settled part and
// its rest) together, every other instalment alone; in order of value.
std::vector<int64_t> Montantes(const std::vector<TParcela>& Parcelas) {
    // A slot settled for 100,00 with a rest of 50,00 gives one amount of 15000; with an instalment
    // of 200,00 tied to no slot, the result is 15000, 20000.
    std::map<int, int64_t> porSlot;
    std::vector<int64_t> montantes;
    for (const TParcela& p : Parcelas)
        if (p.Slot)
            porSlot[p.Slot] += p.Valor;
        else
            montantes.push_back(p.Valor);
    for (const auto& [slot, valor] : porSlot) montantes.push_back(valor);
    std::ranges::sort(montantes);
    return montantes;
}

constexpr const char* OndeNoFinanceiro = "CONTROLE FINANCEIRO, \"&Baixar Duplicatas\", \"ALTERAR VALOR E DATA\"";

// The desk's sentences: its sum against the total, its instalments where the click changed what the record would
// write, and one instruction.
std::string TextoDoFinanceiro(const TConferenciaParcelasCTe& C, bool ComLista) {
    std::string texto = "As duplicatas do CT-e " + C.Numero +
                        " foram alteradas no financeiro (CONTROLE FINANCEIRO), e só lá são alteradas agora.";
    // Soma is filled only when the amounts do not add up. Without it the closing instruction is
    // softened to ", se for o caso.", as the total is right and only the division may need
    // mending.
    if (!C.Soma.empty())
        texto += " No CT-e " + C.Numero + ", " + C.Soma + (C.Enviado ? "." : ": ele não será enviado assim.");
    if (ComLista) texto += " O que mudou no CT-e não foi levado a elas: " + C.Lista + ".";
    return texto + " Acerte-as no financeiro (" + OndeNoFinanceiro + ")" + (C.Soma.empty() ? ", se for o caso." : ".");
}

// A difference that was there before the click is not told again: the list is shown only when
// Escreveria changed too, as from "A PRAZO 30000" to "A PRAZO 10000 20000".
bool ListaDoClique(const TConferenciaParcelasCTe& Antes, const TConferenciaParcelasCTe& Depois) {
    return !Depois.Lista.empty() && Antes.Escreveria != Depois.Escreveria;
}

}  // namespace

std::vector<TQuitadaCTe> QuitadasDoMovimentoCTe(TConexaoBanco& Conexao, const QVariant& Movimento, bool Travar) {
    std::vector<TQuitadaCTe> quitadas;
    if (Movimento.isNull()) return quitadas;
    // Settled instalments may outlive their movement: they are read whether it is stored or not.
    const std::string sql =
        "SELECT Historico, Quitado, Valor, Especie FROM lancpag WHERE Numnota = ? ORDER BY Documento";
    // The status is filtered here and not in the SQL, so with Travar the open instalments of the
    // movement are locked along with the settled ones. Those that ParcelaAVistaDaGravacaoCTe
    // recognizes are left out even when settled.
    for (const auto& l : Conexao.Consultar(Travar ? sql + " FOR UPDATE" : sql, {Movimento}))
        if (Quitada(Texto(l[1])) && !ParcelaAVistaDaGravacaoCTe(Texto(l[3]), Texto(l[0])))
            quitadas.push_back({SlotDaParcelaCTe(Texto(l[0])), Texto(l[0]), Centavos(l[2].toDouble())});
    return quitadas;
}

TConferenciaParcelasCTe ConferirParcelasCTe(Tfrmmodule& Modulo, const QVariant& Registro, TpcnTipoAmbiente Ambiente) {
    TConferenciaParcelasCTe conferencia;
    if (Registro.isNull()) return conferencia;
    TConexaoBanco& conexao = Modulo.zconection_talvi;
    const auto notas = conexao.Consultar(std::string("SELECT NotaFiscal, CondicaoPag, ValorTotalNOTA, movimento, "
                                                     "Cancelada, denegada, Inutilizada, Enviada, Chave_acesso, ") +
                                             ColunasSlots + " FROM notassai WHERE `INDEX` = ? FOR UPDATE",
                                         {Registro});
    if (notas.empty()) return conferencia;
    const std::vector<QVariant>& nota = notas[0];
    const std::string condicao = Texto(nota[1]);
    // The positions follow the SELECT above: 7 and 8 are Enviada and Chave_acesso, 4 to 6 the
    // cancelled, denied and voided marks. A column inserted there shifts these and the 9 from
    // which the slots are read.
    const TSituacaoCTe situacao = SituacaoDasColunas(nota[7], nota[8], nota[4], nota[5], nota[6]);
    if (situacao.Cancelada || situacao.Denegada || InutilizadoSemReceber(Modulo, Registro, Ambiente))
        return conferencia;
    if (condicao != "A VISTA" && condicao != "A PRAZO") return conferencia;
    const bool aPrazo = condicao == "A PRAZO";
    conferencia.Numero = Texto(nota[0]);
    // TravarEnvioCTe is called only for a record not already sent, since the first test settles
    // the answer for the others.
    conferencia.Enviado = situacao.Enviada || TravarEnvioCTe(conexao, Registro).has_value();
    const int64_t total = Centavos(nota[2].toDouble());
    const TDuplicatasCTe duplicatas = DuplicatasCTe(SlotsDasColunas(nota, 9));

    // What a store writes: "A VISTA" the total, "A PRAZO" the slots written.
    std::vector<int64_t> escreveria = aPrazo ? duplicatas.Valores : std::vector<int64_t>{total};
    // Built before the sort, so it keeps the order of the slots: 200,00 then 100,00 gives "A PRAZO
    // 20000 10000", and swapping the two counts as a change. The sorted copy serves the comparison
    // with the desk, where order does not matter.
    conferencia.Escreveria = condicao;
    for (int64_t v : escreveria) conferencia.Escreveria += " " + std::to_string(v);
    std::ranges::sort(escreveria);

    const QVariant movimento = nota[3];
    conferencia.DoFinanceiro = ParcelasDoFinanceiro(conexao, movimento);
    if (!conferencia.DoFinanceiro) {
        // "A VISTA" writes the total itself, so there is no sum to check.
        if (!aPrazo) return conferencia;
        // Read without a lock, because the check only reports and stores nothing from these
        // instalments.
        const TReceberCTe receber = ReceberCTe(duplicatas, QuitadasDoMovimentoCTe(conexao, movimento, false));
        conferencia.SemParcelas = receber.SemParcelas && !conferencia.Enviado;
        conferencia.Fora = TextoForaDasDuplicatas(duplicatas);
        if (!SomamOTotal(receber, total, conferencia.Enviado)) conferencia.Soma = TextoSomaDoReceber(receber, total);
        return conferencia;
    }
    // The desk's instalments, those holding or owing money.
    std::vector<TParcela> parcelas;
    // A null movement leaves the list empty, so the desk's sum is 0 and any other total is
    // reported below.
    if (!movimento.isNull())
        for (const auto& l : conexao.Consultar(
                 "SELECT Historico, Quitado, Valor FROM lancpag WHERE Numnota = ? ORDER BY Documento", {movimento}))
            if (Quitada(Texto(l[1])) || Aberta(Texto(l[1])))
                parcelas.push_back(
                    {Texto(l[0]), Texto(l[1]), Centavos(l[2].toDouble()), SlotDaParcelaCTe(Texto(l[0]))});
    int64_t doFinanceiro = 0;
    for (const TParcela& p : parcelas) doFinanceiro += p.Valor;
    if (doFinanceiro != total)
        conferencia.Soma = "as duplicatas dele no financeiro (movimento " + Texto(movimento) + ") somam " +
                           Reais(doFinanceiro) + ", e o total dele é " + Reais(total);
    // Independent of the sum: 100,00 and 200,00 at the desk against two slots of 150,00 both make
    // 300,00, so Soma stays empty while Lista is filled.
    if (Montantes(parcelas) != escreveria)
        conferencia.Lista =
            "o movimento " + Texto(movimento) + " tem " + (parcelas.empty() ? "nenhuma" : Lista(parcelas));
    return conferencia;
}

std::string AvisoParcelasCTe(const TConferenciaParcelasCTe& Antes, const TConferenciaParcelasCTe& C,
                             bool ComSemParcelas) {
    // On the desk's movement the notice ends here: silent when the sum is right and the click
    // changed nothing, and without a word about DUPLICATAS, where changes would no longer reach
    // the instalments.
    if (C.DoFinanceiro) {
        const bool lista = ListaDoClique(Antes, C);
        return C.Soma.empty() && !lista ? std::string() : TextoDoFinanceiro(C, lista);
    }
    std::string texto;
    if (!C.Soma.empty())
        texto =
            "O CT-e " + C.Numero + " é \"A PRAZO\", e " + C.Soma + (C.Enviado ? "." : ": ele não será enviado assim.");
    // Names the CT-e only when no sentence about the sum has done so already.
    if (!C.Fora.empty()) texto += (texto.empty() ? "No CT-e " + C.Numero + ": " : " ") + C.Fora;
    // Slots that add up go as they are, whatever they lack: the clerk is told so, and that they are still his to fill.
    if (!C.Soma.empty())
        texto +=
            " Acerte os valores em DUPLICATAS" + std::string(C.Fora.empty() ? "" : " e digite nela o que falta") + ".";
    else if (!C.Fora.empty())
        texto += std::string(C.Enviado ? "" : " O CT-e é enviado assim.") +
                 " Se não for o caso, digite em DUPLICATAS o que falta.";
    if (ComSemParcelas && C.SemParcelas)
        texto += std::string(texto.empty() ? "" : " ") + "O CT-e " + C.Numero +
                 " é \"A PRAZO\" e não tem duplicatas: nenhum valor foi digitado em DUPLICATAS, e nenhuma parcela a "
                 "receber foi lançada para ele.";
    return texto;
}

std::string RecusaEmissaoParcelasCTe(const TConferenciaParcelasCTe& C) {
    // A CT-e authorized or being sent is past refusing, so a wrong sum is left to the notices.
    if (C.Soma.empty() || C.Enviado) return {};
    if (C.DoFinanceiro)
        return "O CT-e " + C.Numero + " não foi enviado: " + C.Soma + ". Acerte-as no financeiro (" + OndeNoFinanceiro +
               ") e clique em GERAR CTE de novo.";
    return "O CT-e " + C.Numero + " não foi enviado: ele é \"A PRAZO\", e " + C.Soma + "." +
           (C.Fora.empty() ? "" : " " + C.Fora) + " Acerte os valores em DUPLICATAS" +
           (C.Fora.empty() ? "" : ", digite nela o que falta") + " e clique em GERAR CTE de novo.";
}

std::string AvisoEmissaoParcelasCTe(const TConferenciaParcelasCTe& Antes, const TConferenciaParcelasCTe& Depois) {
    // A record whose instalments come from its slots gets no text here, nor does a desk's movement
    // when the click left Escreveria as it was.
    return Depois.DoFinanceiro && ListaDoClique(Antes, Depois) ? TextoDoFinanceiro(Depois, true) : std::string();
}
