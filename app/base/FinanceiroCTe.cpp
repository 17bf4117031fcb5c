#include "app/base/FinanceiroCTe.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Arredondamento.h"
#include "app/base/CamposDataSet.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/DuplicatasCTe.h"
#include "app/base/FinanceiroExcluidoCTe.h"
#include "app/base/InutilizadoNaMesa.h"
#include "app/base/NumeroInutilizadoCTe.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TravasFinanceiro.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* AVista = "A VISTA";
constexpr const char* APrazo = "A PRAZO";
constexpr const char* Prazos[] = {"", "30 dias", "30/60 dias", "30/60/90 dias", "30/60/90/120 dias"};
constexpr const char* TiposDespesa[] = {"C", "E", "T", "A"};

// The record's save writes its entries as received.
TLadoFinanceiro Recebido() { return LadoDaNota("", "X"); }

std::string Marca(bool Marcado) { return Marcado ? "X" : ""; }

// The finance rows keep the record's texts as their columns hold them: the record keeps them whole.
void Copiar(TDataSet& De, const char* CampoDe, TDataSet& Para, const char* CampoPara) {
    CopiaCabivel(De, CampoDe, Para, CampoPara);
}

std::string HistoricoMovimento(const std::string& Numero) { return "DUPLICATA(S) DA NFe" + Numero; }

// Columns written on a new movement and on an existing one alike.
// Formpag: none for a movement whose instalments the finance desk took over, which keeps its own.
void PreencherMovimento(TDataSet& Nota, TDataSet& Mov, const std::optional<std::string>& Formpag,
                        const TLadoFinanceiro& Lado) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    Texto(Mov, "Entrada", Marca(Lado.MovimentoEntrada));
    Texto(Mov, "Saida", Marca(Lado.MovimentoSaida));
    Copiar(Nota, "DataEmissao", Mov, "DataEmissao");
    Texto(Mov, "EspecieNota", "NF");
    if (Formpag) Texto(Mov, "Formpag", *Formpag);
    Mov.FieldByName("Historico").SetAsFloat(11);
    Copiar(Nota, "RazaoSocial", Mov, "Nome");
    Copiar(Nota, "Cnpj/Cpf", Mov, "Cnpj");
    Copiar(Nota, "InscEstadual", Mov, "CODRED");
    Texto(Mov, "DescHist", HistoricoMovimento(numero));
    Texto(Mov, "DescFornCC", "CAIXA GERAL");
    Copiar(Nota, "Recebedor", Mov, "Recebedor");
    Copiar(Nota, "ValorTotalNOTA", Mov, "ValorTotalNOTA");
}

// Leaves the movement posted and current, so that its instalment datasets show its rows.
void GravarMovimento(TDataSet& Nota, TDataSet& Mov, const std::optional<std::string>& Formpag,
                     const TLadoFinanceiro& Lado) {
    const TField numero = Nota.FieldByName("NotaFiscal");
    // The record's movement is the one it links to, whatever number it carries (RenumeracaoCTe.h carries it along).
    const bool existe = Mov.Locate("movimento;ESPECIENOTA", {Nota.FieldByName("movimento").Value(), "NF"});
    if (existe) {
        Mov.Edit();
        Mov.FieldByName("NotaFiscal").SetValue(numero.Value());
    } else {
        const double novo = static_cast<double>(CodigoNovoMovimento(Mov));
        Mov.Append();
        Mov.FieldByName("Movimento").SetAsFloat(novo);
        Mov.FieldByName("NotaFiscal").SetValue(numero.Value());
        Copiar(Nota, "DataEmissao", Mov, "DataSaidaEntrada");
        Mov.FieldByName("Unidade ADM").SetValue(numero.Value());
    }
    PreencherMovimento(Nota, Mov, Formpag, Lado);
    Mov.Post();
    Copiar(Mov, "Movimento", Nota, "movimento");
}

constexpr const char* NadaGravado = "nada foi gravado.";

std::string NomeCTe(TDataSet& Nota) { return "O CT-e " + Nota.FieldByName("NotaFiscal").AsString(); }

// Whether movement Movimento is a CT-e's (kind "NF").
bool DoTipoNF(TConexaoBanco& Conexao, const QVariant& Movimento) {
    return !Conexao.Consultar("SELECT 1 FROM lancbanco WHERE Movimento = ? AND EspecieNota = 'NF'", {Movimento})
                .empty();
}

constexpr const char* InicioAVista = "PAGAMENTO REF NFe";
std::string HistoricoAVista(const std::string& Numero) { return InicioAVista + Numero; }
bool AVistaDaGravacao(TDataSet& Parcelas) {
    return ParcelaAVistaDaGravacaoCTe(Parcelas.FieldByName("Especie").AsString(),
                                      Parcelas.FieldByName("Historico").AsString());
}
// An instalment that holds money received or paid, which a cancelled one does not.
bool Quitada(TDataSet& Parcelas) {
    const std::string quitado = Parcelas.FieldByName("Quitado").AsString();
    return quitado == "RECEBIDA" || quitado == "PAGA";
}

// Why no finance is made for the record current in Nota, or empty for a live record: the record's state as the
// server holds it, read under the first lock of every writer of its finance (TravarSituacaoCTe), so that a station
// cancelling it meanwhile has either committed, and is seen, or waits for this one. Situacao receives that state, and
// Inutilizado what keeps a record holding a voided number in Ambiente without a receivable (NumeroInutilizadoCTe.h; a
// record not stored yet, by the box the window shows).
std::string SemFinanceiro(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente, TSituacaoCTe& Situacao,
                          std::optional<TNumeroInutilizadoCTe>& Inutilizado) {
    Situacao = TravarSituacaoCTe(Nota, NadaGravado);
    Inutilizado.reset();
    if (!Situacao.Cancelada && !Situacao.Denegada) {
        Inutilizado = InutilizadoSemReceber(Modulo, Nota.FieldByName("INDEX").Value(), Ambiente);
        if (!Inutilizado && InutilizadaSemAutorizacao(Situacao))
            Inutilizado = TNumeroInutilizadoCTe{true, std::nullopt, {}};
    }
    if (Inutilizado && Inutilizado->Inutilizacao)
        return AvisoNumeroInutilizadoCTe(Nota.FieldByName("NotaFiscal").AsString(), *Inutilizado->Inutilizacao,
                                         Inutilizado->Marcada);
    const char* porque = Situacao.Cancelada  ? " está cancelado"
                         : Situacao.Denegada ? " foi denegado pela SEFAZ"
                         : Inutilizado       ? " está marcado como inutilizado"
                                             : "";
    return *porque ? NomeCTe(Nota) + porque + ": nenhum financeiro foi gerado para ele." : std::string();
}

// The movement the stored record links to, read with the record's row locked: another workstation may have saved
// the record since this window read it and made its movement, which the window's copy does not name. A record not
// stored yet, or stored without a movement, keeps the window's link.
void LerMovimentoGravado(TDataSet& Nota) {
    const QVariant movimento = TravarNota(Nota, "movimento", NadaGravado);
    if (!movimento.isNull()) Nota.FieldByName("movimento").SetValue(movimento);
}

// The movement's row and then its instalments, locked until the transaction ends before anything of the movement
// is written, so that the rows read next are the server's and stay so: a settlement at another station waits for
// this save, or this save for the settlement, which is then seen settled.
void TravarParcelas(TDataSet& Nota) {
    const QVariant movimento = Nota.FieldByName("movimento").Value();
    if (!TravarMovimento(Nota.Conexao(), movimento)) return;
    Nota.Conexao().Consultar("SELECT 1 FROM `lancpag` WHERE `Numnota` = ? FOR UPDATE", {movimento});
}

// Whether the record's movement, locked by TravarParcelas, holds instalments the finance desk took over.
bool ParcelasTomadas(TDataSet& Nota) {
    return ParcelasDoFinanceiro(Nota.Conexao(), Nota.FieldByName("movimento").Value());
}

// The writers' own datasets over the finance entries, made as the data module's three are and linked as they are
// (Tfrmmodule::NovaCopia), opened as the server holds the entries now: what the finance desk's windows show and hold
// typed is not theirs to move, post or drop.
class TFinanceiroProprio {
public:
    explicit TFinanceiroProprio(Tfrmmodule& Modulo)
        : movimentos_(Modulo.NovaCopia("tbllancamento")),
          abertas_(Modulo.NovaCopia("tblduplicli")),
          quitadas_(Modulo.NovaCopia("TBLQUITADOS")) {
        for (TDataSet* parcelas : {abertas_.get(), quitadas_.get()}) {
            const TDefinicaoDataSet& d = Modulo.Definicao(parcelas->Name());
            parcelas->SetMaster(movimentos_.get(), d.CampoDetalhe, d.CampoMestre);
        }
        for (TDataSet* d : {movimentos_.get(), abertas_.get(), quitadas_.get()}) d->Open();
    }
    TDataSetsFinanceiro DataSets() const { return {*movimentos_, *abertas_, *quitadas_}; }

private:
    std::unique_ptr<TDataSet> movimentos_, abertas_, quitadas_;
};

// Whether the record's movement stays as the finance desk left it, deleted: read under the record's lock (the desk's
// delete locks it first, and has committed and is seen, or waits for this store). Made again at the clerk's word, the
// mark goes with this store.
bool ExcluidoFica(TDataSet& Nota, TExcluidoPeloFinanceiro Excluido) {
    const QVariant registro = Nota.FieldByName("INDEX").Value();
    if (!ExcluidoPeloFinanceiro(Nota.Conexao(), registro)) return false;
    if (Excluido == TExcluidoPeloFinanceiro::Fica) return true;
    EsquecerMovimentoExcluidoCTe(Nota.Conexao(), registro);
    return false;
}

void ApagarTodas(TDataSet& Parcelas) {
    Parcelas.First();
    while (!Parcelas.IsEmpty()) Parcelas.Delete();
}

// The cash instalment an earlier save wrote goes; instalments the clerk settled stay. Returns what those hold,
// nullopt when none stays.
std::optional<double> ApagarAVistaDaGravacao(TDataSet& Quitadas) {
    std::optional<double> quitado;
    Quitadas.First();
    while (!Quitadas.Eof()) {
        if (AVistaDaGravacao(Quitadas)) {
            Quitadas.Delete();
            continue;
        }
        if (Quitada(Quitadas)) quitado = ArredondaR2(quitado.value_or(0) + Quitadas.FieldByName("Valor").AsFloat());
        Quitadas.Next();
    }
    return quitado;
}

// The columns every instalment of the record takes from it, on the current row (in edit state).
void EscreverParcela(TDataSet& Nota, TDataSet& Parcelas, const TLadoFinanceiro& Lado) {
    Copiar(Nota, "DataEmissao", Parcelas, "DataEmissao");
    if (Lado.ParcelaEntrada) Parcelas.FieldByName("Entrada").SetAsInteger(1);
    if (Lado.ParcelaSaida) Parcelas.FieldByName("Saida").SetAsInteger(1);
    Texto(Parcelas, "Quitado", Lado.Quitado);
    Copiar(Nota, "Cnpj/Cpf", Parcelas, "CNPJ");
    Copiar(Nota, "RazaoSocial", Parcelas, "Nome");
}

void NovaParcela(TDataSet& Nota, TDataSet& Parcelas, const TLadoFinanceiro& Lado) {
    Parcelas.Append();
    EscreverParcela(Nota, Parcelas, Lado);
}

// The instalments of movement Movimento, in the order stored.
std::vector<TParcelaNomeadaCTe> ParcelasDoMovimento(TConexaoBanco& Conexao, const QVariant& Movimento,
                                                    const char* Trava) {
    std::vector<TParcelaNomeadaCTe> parcelas;
    for (const auto& l : Conexao.Consultar(
             std::string(
                 "SELECT Historico, Valor, Quitado, Especie FROM lancpag WHERE Numnota = ? ORDER BY Documento") +
                 Trava,
             {Movimento}))
        parcelas.push_back({l[0].toString().toStdString(), l[1].toDouble(), l[2].toString().toStdString(),
                            l[3].toString().toStdString()});
    return parcelas;
}

// What a voided record's rule does to the CT-e movement Movimento (kind "NF"), read under the locks of Trava (empty:
// a plain read): its open instalments and the cash instalment a save wrote go, the settled ones stay.
TFinanceiroInutilizadoCTe FinanceiroInutilizado(TConexaoBanco& Conexao, const QVariant& Movimento, const char* Trava) {
    TFinanceiroInutilizadoCTe f;
    if (Movimento.isNull() || !DoTipoNF(Conexao, Movimento)) return f;
    f.Movimento = Movimento;
    for (TParcelaNomeadaCTe& p : ParcelasDoMovimento(Conexao, Movimento, Trava))
        (p.Quitado == "A RECEBER" || p.Quitado == "A PAGAR" || ParcelaAVistaDaGravacaoCTe(p.Especie, p.Historico)
             ? f.Apagadas
             : f.Ficaram)
            .push_back(std::move(p));
    return f;
}

// A record marked inutilized keeps no finance, as one cancelled: the sentence returned names the instalments the
// clerk settled at the finance desk, which stay, the first time the rest was deleted (empty otherwise).
std::string ApagarFinanceiroInutilizado(TDataSet& Nota) {
    const TFinanceiroInutilizadoCTe f =
        ApagarFinanceiroInutilizadoCTe(Nota.Conexao(), TravarNota(Nota, "movimento", NadaGravado));
    if (!f.Apagou || f.Ficaram.empty()) return {};
    return NomeCTe(Nota) +
           " está marcado como inutilizado: o financeiro dele foi excluído, menos o que foi quitado no "
           "financeiro, que ficou no movimento " +
           f.Movimento.toString().toStdString() + ": " + TextoParcelasCTe(f.Ficaram) + ". " + QuitadoDoInutilizadoFica;
}

// The record paid in cash: its open instalments go, and one settled instalment holds the total less what
// instalments the clerk settled at the finance desk hold (none when they hold it all).
void ParcelasAVista(TDataSet& Nota, const TDataSetsFinanceiro& F) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    ApagarTodas(F.Abertas);
    const std::optional<double> quitado = ApagarAVistaDaGravacao(F.Quitadas);
    const double resto = ArredondaR2(Nota.FieldByName("ValorTotalNOTA").AsFloat() - quitado.value_or(0));
    if (quitado && resto <= 0) return;
    NovaParcela(Nota, F.Quitadas, Recebido());
    Copiar(Nota, "DataEmissao", F.Quitadas, "DataVencimento");
    Texto(F.Quitadas, "Especie", AVista);
    Texto(F.Quitadas, "Formpag", AVista);
    ValorMonetario(F.Quitadas, "Valor", resto);
    Texto(F.Quitadas, "Quitado", "RECEBIDA");
    Texto(F.Quitadas, "Historico", HistoricoAVista(numero));
    F.Quitadas.Post();
}

std::string HistoricoParcela(const std::string& Numero, int K) {
    return "DUPLICATA NFe" + Numero + "/" + std::to_string(K) + " DE ";
}

// Moves to instalment k of the record (its history names the slot, under whatever number the record had when it was
// written); false when there is none.
bool IrParaParcela(TDataSet& Parcelas, int K) {
    for (Parcelas.First(); !Parcelas.Eof(); Parcelas.Next())
        if (SlotDaParcelaCTe(Parcelas.FieldByName("Historico").AsString()) == K) return true;
    return false;
}

// The slots Duplicatas writes: an open instalment of a slot is rewritten in its own row, so that a settlement waiting
// for this save finds it still there; a slot settled already is not written again, and open rows of no slot written
// go, as does the cash instalment a save wrote while the record was paid in cash.
void ParcelasAPrazo(TDataSet& Nota, const TDataSetsFinanceiro& F, const TDuplicatasCTe& Duplicatas,
                    const TLadoFinanceiro& Lado) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    const TPrazo& prazo = Duplicatas.Prazo;
    ApagarAVistaDaGravacao(F.Quitadas);
    std::vector<QVariant> escritas;
    for (const int k : Duplicatas.Slots) {
        if (IrParaParcela(F.Quitadas, k)) continue;
        const std::string slot = std::to_string(k);
        if (IrParaParcela(F.Abertas, k)) {
            F.Abertas.Edit();
            EscreverParcela(Nota, F.Abertas, Lado);
        } else {
            NovaParcela(Nota, F.Abertas, Lado);
        }
        Copiar(Nota, ("VENC" + slot).c_str(), F.Abertas, "DataVencimento");
        Texto(F.Abertas, "Especie", "DUPLICATA " + Nota.FieldByName("BOLETO" + slot).AsString());
        Texto(F.Abertas, "Formpag", prazo.Texto);
        Copiar(Nota, ("VALOR" + slot).c_str(), F.Abertas, "Valor");
        Texto(F.Abertas, "Historico", HistoricoParcela(numero, k) + std::to_string(prazo.Parcelas));
        F.Abertas.Post();
        escritas.push_back(F.Abertas.FieldByName("Documento").Value());
    }
    F.Abertas.First();
    while (!F.Abertas.Eof()) {
        if (std::find(escritas.begin(), escritas.end(), F.Abertas.FieldByName("Documento").Value()) == escritas.end())
            F.Abertas.Delete();
        else
            F.Abertas.Next();
    }
}

}  // namespace

bool ParcelaAVistaDaGravacaoCTe(const std::string& Especie, const std::string& Historico) {
    return Especie == AVista && Historico.starts_with(InicioAVista);
}

int SlotDaParcelaCTe(const std::string& Historico) {
    constexpr std::string_view inicio = "DUPLICATA NFe";
    if (!Historico.starts_with(inicio)) return 0;
    size_t i = inicio.size();
    const size_t digitos = i;
    while (i < Historico.size() && std::isdigit(static_cast<unsigned char>(Historico[i]))) ++i;
    if (i == digitos || Historico.compare(i, 1, "/") != 0 || i + 1 >= Historico.size()) return 0;
    const char k = Historico[i + 1];
    return k >= '1' && k <= '4' && Historico.compare(i + 2, 4, " DE ") == 0 ? k - '0' : 0;
}

TDataSetsFinanceiro DataSetsFinanceiro(Tfrmmodule& Modulo) {
    return {Modulo.DataSet("tbllancamento"), Modulo.DataSet("tblduplicli"), Modulo.DataSet("TBLQUITADOS")};
}

void RelerFinanceiro(const TDataSetsFinanceiro& F) {
    // The movements first: read again, they take their instalments along, unless one of those holds typing.
    for (TDataSet* d : {&F.Movimentos, &F.Abertas, &F.Quitadas})
        if (d->Active()) Tentar([d] { d->AbrirOuReler(); });
}

TPrazo PrazoDosBoletos(const std::string (&Boletos)[4]) {
    TPrazo prazo;
    for (int k = 1; k <= 4; ++k)
        if (!Boletos[k - 1].empty()) prazo.Parcelas = k;
    prazo.Texto = Prazos[prazo.Parcelas];
    return prazo;
}

TPrazo PrazoDaOpcao(const std::string& Opcao) {
    TPrazo prazo;
    for (int k = 1; k <= 4; ++k)
        if (Opcao == OpcoesPrazo[k - 1]) prazo.Parcelas = k;
    prazo.Texto = Prazos[prazo.Parcelas];
    return prazo;
}

TLadoFinanceiro LadoDaNota(const std::string& Entrada, const std::string& Saida) {
    const bool saida = Saida == "X";
    const bool despesa = std::find(std::begin(TiposDespesa), std::end(TiposDespesa), Entrada) != std::end(TiposDespesa);
    TLadoFinanceiro lado;
    lado.MovimentoEntrada = saida;
    lado.MovimentoSaida = !saida || despesa;
    lado.ParcelaEntrada = saida;
    lado.ParcelaSaida = Entrada == "X" || despesa || !saida;
    lado.Quitado = saida && !despesa ? "A RECEBER" : "A PAGAR";
    return lado;
}

std::string GravarFinanceiroCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                const std::function<void(int)>& Progresso, TExcluidoPeloFinanceiro Excluido) {
    TSituacaoCTe situacao;
    std::optional<TNumeroInutilizadoCTe> inutilizado;
    if (!SemFinanceiro(Modulo, Nota, Ambiente, situacao, inutilizado).empty())
        return inutilizado ? ApagarFinanceiroInutilizado(Nota) : std::string();
    const std::string condicao = Nota.FieldByName("CondicaoPag").AsString();
    if (condicao != AVista && condicao != APrazo) return {};
    if (ExcluidoFica(Nota, Excluido)) return {};
    Progresso(70);
    LerMovimentoGravado(Nota);
    TravarParcelas(Nota);
    const TFinanceiroProprio proprio(Modulo);
    const TDataSetsFinanceiro F = proprio.DataSets();
    const bool tomadas = ParcelasTomadas(Nota);
    const TDuplicatasCTe duplicatas = condicao == APrazo ? DuplicatasCTe(SlotsDoRegistro(Nota)) : TDuplicatasCTe();
    if (tomadas) {
        GravarMovimento(Nota, F.Movimentos, std::nullopt, Recebido());
        Progresso(80);
        return {};
    }
    GravarMovimento(Nota, F.Movimentos, condicao == AVista ? AVista : duplicatas.Prazo.Texto, Recebido());
    Progresso(75);
    if (condicao == AVista)
        ParcelasAVista(Nota, F);
    else
        ParcelasAPrazo(Nota, F, duplicatas, Recebido());
    Progresso(80);
    return {};
}

std::string GravarParcelasCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                              TExcluidoPeloFinanceiro Excluido) {
    TSituacaoCTe situacao;
    std::optional<TNumeroInutilizadoCTe> inutilizado;
    if (std::string recusa = SemFinanceiro(Modulo, Nota, Ambiente, situacao, inutilizado); !recusa.empty())
        return recusa;
    const TDuplicatasCTe duplicatas = DuplicatasCTe(SlotsDoRegistro(Nota));
    if (duplicatas.Prazo.Parcelas == 0) return {};
    if (ExcluidoFica(Nota, Excluido)) return {};
    LerMovimentoGravado(Nota);
    TravarParcelas(Nota);
    const TFinanceiroProprio proprio(Modulo);
    const TDataSetsFinanceiro F = proprio.DataSets();
    const TLadoFinanceiro lado = LadoDaNota(Campo(Nota, "Entrada"), Campo(Nota, "Saida"));
    if (ParcelasTomadas(Nota)) {
        GravarMovimento(Nota, F.Movimentos, std::nullopt, lado);
        return {};
    }
    GravarMovimento(Nota, F.Movimentos, duplicatas.Prazo.Texto, lado);
    ParcelasAPrazo(Nota, F, duplicatas, lado);
    return {};
}

std::optional<std::vector<QVariant>> TravarNotaGravada(TDataSet& Nota, const std::vector<std::string>& Colunas) {
    const QVariant indice = Nota.FieldByName("INDEX").Value();
    if (indice.isNull()) return std::nullopt;
    std::string lista;
    for (const std::string& coluna : Colunas) lista += (lista.empty() ? "" : ", ") + Identificador(coluna);
    const auto linhas =
        Nota.Conexao().Consultar("SELECT " + lista + " FROM `notassai` WHERE `INDEX` = ? FOR UPDATE", {indice});
    if (linhas.empty()) return std::nullopt;
    return linhas[0];
}

std::vector<QVariant> TravarNota(TDataSet& Nota, const std::vector<std::string>& Colunas, const std::string& Efeito) {
    if (Nota.FieldByName("INDEX").Value().isNull()) {
        std::vector<QVariant> valores;
        for (const std::string& coluna : Colunas) valores.push_back(Nota.FieldByName(coluna).Value());
        return valores;
    }
    if (std::optional<std::vector<QVariant>> gravados = TravarNotaGravada(Nota, Colunas)) return *gravados;
    throw EROZuException("O CT-e " + Nota.FieldByName("NotaFiscal").AsString() +
                         " foi excluído do servidor enquanto esta tela o mostrava: " + Efeito);
}

QVariant TravarNota(TDataSet& Nota, const std::string& Coluna, const std::string& Efeito) {
    return TravarNota(Nota, std::vector<std::string>{Coluna}, Efeito)[0];
}

void RenumerarFinanceiroCTe(TConexaoBanco& Conexao, const QVariant& Movimento, const std::string& Antigo,
                            const std::string& Novo) {
    if (Conexao.Consultar("SELECT 1 FROM lancbanco WHERE Movimento = ? AND EspecieNota = 'NF'", {Movimento}).empty())
        return;
    const auto texto = [](const std::string& T) { return QString::fromStdString(T); };
    Conexao.Executar("UPDATE lancbanco SET NotaFiscal = ?, DescHist = ? WHERE Movimento = ?",
                     {QString::fromStdString(Novo).toLongLong(), texto(HistoricoMovimento(Novo)), Movimento});
    Conexao.Executar("UPDATE lancbanco SET `Unidade ADM` = ? WHERE Movimento = ? AND `Unidade ADM` = ?",
                     {texto(Novo), Movimento, texto(Antigo)});
    // The cash instalment is the save's own, written again by the next one: no settlement made at the desk.
    Conexao.Executar("UPDATE lancpag SET Historico = ? WHERE Numnota = ? AND Especie = ? AND Historico = ?",
                     {texto(HistoricoAVista(Novo)), Movimento, QString(AVista), texto(HistoricoAVista(Antigo))});
    const std::string de = "DUPLICATA NFe" + Antigo + "/", para = "DUPLICATA NFe" + Novo + "/";
    Conexao.Executar(
        "UPDATE lancpag SET Historico = CONCAT(?, SUBSTRING(Historico, ?)) WHERE Numnota = ? AND "
        "Quitado IN ('A PAGAR', 'A RECEBER') AND LEFT(Historico, ?) = ?",
        {texto(para), static_cast<qlonglong>(de.size() + 1), Movimento, static_cast<qlonglong>(de.size()), texto(de)});
}

void ApagarFinanceiroCTe(TDataSet& Nota, bool SoDoTipoNF, TMotivoRemocao Motivo, const std::string& Efeito) {
    const QVariant movimento = TravarNota(Nota, "movimento", Efeito);
    TConexaoBanco& conexao = Nota.Conexao();
    // A record without a movement has none to delete (a null would match a movement row without one).
    if (!TravarMovimento(conexao, movimento)) return;
    // The record's own movement, by its link whatever number it carries: a renumbered record's movement follows it.
    if (SoDoTipoNF && !DoTipoNF(conexao, movimento)) return;
    ApagarParcelasNoServidor(conexao, movimento, true);
    RegistrarRemocaoDoMovimento(conexao, movimento, Motivo);
    conexao.Executar("DELETE FROM lancbanco WHERE Movimento = ?", {movimento});
}

TFinanceiroInutilizadoCTe FinanceiroDoInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Movimento) {
    return FinanceiroInutilizado(Conexao, Movimento, "");
}

TFinanceiroInutilizadoCTe ApagarFinanceiroInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Movimento) {
    // A record without a movement has none to delete (a null would match a movement row without one).
    if (!TravarMovimento(Conexao, Movimento)) return {};
    TFinanceiroInutilizadoCTe f = FinanceiroInutilizado(Conexao, Movimento, " FOR UPDATE");
    if (f.Movimento.isNull()) return f;
    f.Apagou = ApagarParcelasNoServidor(Conexao, Movimento, true) > 0;
    f.Apagou |= Conexao.Executar("DELETE FROM lancpag WHERE Numnota = ? AND Especie = ? AND Historico LIKE ?",
                                 {Movimento, QString(AVista), QString(InicioAVista) + "%"}) > 0;
    // The movement stays while instalments the clerk settled stay under it, for the finance window to show them by it.
    if (f.Ficaram.empty()) {
        RegistrarRemocaoDoMovimento(Conexao, Movimento, TMotivoRemocao::CTeInutilizado);
        f.Apagou |= Conexao.Executar("DELETE FROM lancbanco WHERE Movimento = ?", {Movimento}) > 0;
    }
    return f;
}

std::string TextoParcelasCTe(const std::vector<TParcelaNomeadaCTe>& Parcelas) {
    std::string texto;
    for (const TParcelaNomeadaCTe& p : Parcelas)
        texto += std::string(texto.empty() ? "" : "; ") + "\"" + p.Historico + "\" (" + FormatarDecimalBR("", p.Valor) +
                 ", " + p.Quitado + ")";
    return texto;
}
