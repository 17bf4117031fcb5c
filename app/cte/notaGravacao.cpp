#include <utility>
#include <vector>

#include <QPlainTextEdit>
#include <QProgressBar>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/CamposDataSet.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/FinanceiroExcluidoCTe.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/IncluidoSemGravarCTe.h"
#include "app/base/NumeroDoRegistroCTe.h"
#include "app/base/NumeroInutilizadoCTe.h"
#include "app/base/ParcelasCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/PlacaVeiculo.h"
#include "app/base/Prompter.h"
#include "app/base/RenumeracaoCTe.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/VeiculoTransportadora.h"
#include "app/cte/nota.h"
#include "app/cte/notaGravacao.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/cte/registro/DerivacaoCTe.h"
#include "app/cte/registro/MarcaInutilizadaCTe.h"
#include "app/cte/registro/ObservacaoVeiculo.h"
#include "app/cte/registro/TotaisCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The change a dataset had pending when the save began (typing not yet posted), put back after a rollback so
// that a failed save leaves the window as it found it. Rows are found again by their key column.
class TAlteracaoPendente {
public:
    TAlteracaoPendente(TDataSet& D, const char* Chave) : d_(D), chave_(Chave), estado_(D.State()) {
        if (estado_ != TDataSetState::dsEdit && estado_ != TDataSetState::dsInsert) return;
        for (int i = 0; i < D.FieldCount(); ++i) valores_.push_back(D.Fields(i).Value());
    }

    void Restaurar() {
        if (valores_.empty() || !d_.Active()) return;
        if (estado_ == TDataSetState::dsInsert) {
            d_.Append();
        } else {
            if (!d_.Locate(chave_, {valores_[d_.IndiceCampo(chave_)]})) return;
            d_.Edit();
        }
        for (int i = 0; i < d_.FieldCount(); ++i) d_.Fields(i).SetValue(valores_[i]);
    }

private:
    TDataSet& d_;
    const char* chave_;
    TDataSetState estado_;
    std::vector<QVariant> valores_;
};

// Added to the failure of a save whose datasets could not be read again, saying what the window shows meanwhile.
constexpr const char* NaoRelido =
    " O CT-e não pôde ser relido do servidor: a tela mostra o que havia antes desta gravação, com o que foi "
    "digitado, e ele será relido antes da próxima gravação.";

// The carriers read again, so that a carrier registered since the start counts, unless changes of the carriers
// window wait in them.
void RelerTransportadoras(TDataSet& Transp) {
    if (Transp.Active() && Transp.State() == TDataSetState::dsBrowse && !Transp.UpdatesPending())
        Transp.Refresh();
    else
        Transp.Open();
}

// The carrier whose CNPJ is the issuing company's fills the carrier and vehicle, its plate and state normalised;
// without one, a carrier chosen earlier stays.
void PreencherTransportador(TDataSet& Nota, TDataSet& Transp, const std::string& CnpjEmpresa) {
    if (CnpjEmpresa.empty()) return;
    if (!Transp.Locate("CNPJ", {QString::fromStdString(CnpjEmpresa)})) return;
    ConferirVeiculoCopiado(Transp, "O CT-e");
    const std::pair<const char*, const char*> colunas[] = {
        {"Cnpj/CpfTRANSP", "CNPJ"}, {"Transportador", "Nome"}, {"Campo2", "Contato"}};
    for (const auto& [destino, origem] : colunas)
        Nota.FieldByName(destino).SetValue(Transp.FieldByName(origem).Value());
    const struct {
        const char *Destino, *Origem;
        std::string (*Normalizar)(const std::string&);
    } veiculo[] = {{"PlacaVeiculo", "Usuario", PlacaNormalizada}, {"UFveiculo", "Ultacesso", UfVeiculoNormalizada}};
    for (const auto& v : veiculo) {
        TField valor = Transp.FieldByName(v.Origem);
        if (valor.IsNull())
            Nota.FieldByName(v.Destino).Clear();
        else
            Nota.FieldByName(v.Destino).SetAsString(v.Normalizar(valor.AsString()));
    }
}

// A saved record is offered to the manifests again.
void MarcarParaMdfe(TDataSet& Nota) {
    Texto(Nota, "TipoDocFisc", "1");
    Texto(Nota, "mdfeenviado", "0");
}

// The observation text names the vehicle the record holds, once: a text an earlier save added for another plate goes.
void NomearVeiculo(TDataSet& Nota) {
    const std::string observacao = Nota.FieldByName("OPCIONAL").AsString();
    const std::string nomeado = ObservacaoComVeiculo(observacao, Nota.FieldByName("PlacaVeiculo").AsString(),
                                                     Nota.FieldByName("UFveiculo").AsString());
    if (nomeado != observacao) Texto(Nota, "OPCIONAL", nomeado);
}

// The totals of a record loaded from an authorized file are those the authority authorized, as the load wrote them.
void ManterTotalAutorizado(TDataSet& Nota, double Total) {
    for (const char* campo : {"ValorTotalNOTA", "ValorTotalProdutos"}) Nota.FieldByName(campo).SetAsFloat(Total);
}

// The refusal of a purchase, after which what was typed on it is not put back.
class ECompraRecusada : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// A supplier's invoice recorded by "Carregar XML de NF Ent" (Entrada "N") shares the records table and can be
// reached from the editor; the CT-e save would turn it outgoing and rewrite its taxes. The stored mark is read,
// with the record's row locked until the save ends (TravarNota: a record deleted meanwhile is refused), so that no
// other workstation changes it meanwhile. Digitado: what was typed on the record or its lines (TextoNaoGravado),
// which the refusal drops, so that no later move of the editor nor any other save stores them.
void RecusarNotaDeEntrada(TDataSet& Nota, const std::string& Digitado) {
    if (TravarNota(Nota, "Entrada", "nada foi gravado.").toString() != "N") return;
    throw ECompraRecusada("O registro " + Nota.FieldByName("NotaFiscal").AsString() +
                          " é uma nota fiscal de entrada (compra de fornecedor) gravada por \"Carregar XML de NF "
                          "Ent\", não um CT-e: ele não foi alterado." +
                          Digitado);
}

// GRAVAR on a record whose movement the finance desk deleted asks, once, whether the save makes it again from the
// record as the window shows it; a record paid otherwise gets no movement from the save, and is not asked.
TExcluidoPeloFinanceiro PerguntarExcluidoPeloFinanceiro(TDataSet& Nota) {
    if (!Nota.Active() || Nota.IsEmpty()) return TExcluidoPeloFinanceiro::Fica;
    const std::string condicao = Nota.FieldByName("CondicaoPag").AsString();
    if (condicao != "A VISTA" && condicao != "A PRAZO") return TExcluidoPeloFinanceiro::Fica;
    const std::optional<TMovimentoExcluidoCTe> exclusao =
        ExcluidoPeloFinanceiro(Nota.Conexao(), Nota.FieldByName("INDEX").Value());
    if (!exclusao || !Prompter().Confirmar(
                         PerguntaRefazerFinanceiro(Nota.FieldByName("NotaFiscal").AsString(), *exclusao, condicao)))
        return TExcluidoPeloFinanceiro::Fica;
    return TExcluidoPeloFinanceiro::Refazer;
}

}  // namespace

void Tfrmnota::BitBtn12Click() { Executar("GRAVAR CTE", &Tfrmnota::GravarCTe); }

TLeiturasGravacaoCTe Tfrmnota::LerParaGravacaoCTe() {
    if (!CampoEmpresa("CNPJ").empty()) RelerTransportadoras(modulo_.DataSet("qtransp"));
    return {TIniEstacao(TArquivoEstacao::Nota), TIniEstacao(TArquivoEstacao::Tipo), ArquivoLog()};
}

TLeiturasDerivacaoCTe Tfrmnota::LerParaDerivacaoCTe() {
    const TIniEstacao nota(TArquivoEstacao::Nota);
    regime = nota.Ler(chave::TIPONOTA, regime);
    return {regime, TIniEstacao(TArquivoEstacao::Tipo).Ler(chave::FINANCEIRO) == "NF", false, AmbienteEscolhido()};
}

// "Gravar" tells the clerk, once the save committed, what the instalments say of the record as stored, and of the
// desk's instalments what the click changed; of a record left without the movement the finance desk deleted, its
// question said all.
void Tfrmnota::GravarCTe() {
    TLeiturasGravacaoCTe lidas = LerParaGravacaoCTe();
    const bool financeiro = lidas.Tipo.Ler(chave::FINANCEIRO) == "NF";
    TDataSet& nota = modulo_.DataSet("tblnota");
    const auto conferir = [&] {
        return nota.Active() && !nota.IsEmpty()
                   ? ConferirParcelasCTe(modulo_, nota.FieldByName("INDEX").Value(), AmbienteEscolhido())
                   : TConferenciaParcelasCTe();
    };
    if (financeiro) lidas.ExcluidoPeloFinanceiro = PerguntarExcluidoPeloFinanceiro(nota);
    const TConferenciaParcelasCTe antes = financeiro ? conferir() : TConferenciaParcelasCTe();
    GravarCTe(lidas);
    if (!financeiro) return;
    if (ExcluidoPeloFinanceiro(modulo_.zconection_talvi, nota.FieldByName("INDEX").Value())) return;
    const std::string aviso = AvisoParcelasCTe(antes, conferir(), true);
    if (!aviso.empty()) Prompter().Mensagem(aviso);
}

void Tfrmnota::GravarCTe(const TLeiturasGravacaoCTe& Lidas, bool ComoLido) {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const auto progresso = [this](int Valor) { Gauge1->setValue(Valor); };

    progresso(1);
    nota.Open();
    itens.Open();
    // What a grid still holds typed goes into its row first: it is then among the pending changes a failed save puts
    // back, and a text its field refuses stops the save before it begins, left in its editor.
    nota.EntregarPendentes();
    itens.EntregarPendentes();
    TAlteracaoPendente notaPendente(nota, "INDEX"), linhaPendente(itens, "ITEM");
    // What was typed, box by box, for a refusal that drops it.
    const std::string digitado = nota.Alterado() || itens.Alterado() ? TextoNaoGravado(nota, &itens) : "";
    // The datasets the save writes through, the lines before their record; the finance entries go through datasets
    // of the save's own (GravarFinanceiroCTe), never through those the finance desk shows and types in.
    const std::vector<TDataSet*> gravados = {&itens, &nota};
    std::vector<TDataSet::TMemoria> antes;
    for (TDataSet* d : gravados) antes.push_back(d->GuardarMemoria());
    const std::string mostrado = nota.IsEmpty() ? "" : nota.FieldByName("NotaFiscal").AsString();
    const bool mostradoEnviado = MostradoEnviado(nota);
    const TDerivacaoPeloChamador derivadosAoFim;  // this save completes the record itself
    // A record shown sent is refused a new number under the save's lock, unasked.
    const std::optional<TRenumeracaoCTe> renumeracao = mostradoEnviado ? std::nullopt : RenumeracaoDigitada(nota);
    const TRenumeracaoConfirmada confirmada(
        renumeracao ? PerguntarRenumeracaoCTe(nota, *renumeracao, PastasEmpresa(BancoEmpresa()).CTe)
                    : TRespostasRenumeracaoCTe());
    std::string aviso, descartadas, inutilizado;
    conexao.StartTransaction();
    try {
        TravarNumeroNovo(nota);
        // Before anything is read again or written: a record the authority authorized keeps what it authorized, and
        // the totals and finance are made from the record and lines the window showed only while the server holds
        // them so.
        RecusarAutorizadoSemRegistro(modulo_, nota, AmbienteEscolhido(), mostradoEnviado,
                                     "Nada foi gravado." + digitado);
        // Rows a failed save left not read again are read first, keeping what was typed; the line before the
        // record, whose read posts it. The save is for the record shown, never for another.
        for (TDataSet* d : gravados)
            if (!d->RelerSeNaoRelido() && d == &nota)
                throw EROZuException("O CT-e " + mostrado +
                                     " foi excluído do servidor depois da gravação que falhou: nada foi gravado.");
        RecusarNotaDeEntrada(nota, digitado);
        if (!nota.TravarComoLido()) {
            if (!ComoLido) RecusarAlteradoAoGravar(nota, &itens);
            throw ECTeAlteradoEmOutraEstacao(TextoAlteradoEmOutraEstacao(mostrado) + digitado);
        }
        // An authorized record, or one whose document is at the authority, stores what was typed outside its
        // document (refused otherwise under each write's lock) and its finance, made from the total it was
        // authorized or sent with: none of the unsent record's work.
        const bool autorizado = !TDocumentoAutorizadoGravado::Ativo() &&
                                (TravarSituacaoCTe(nota, "nada foi gravado.").Enviada ||
                                 TravarEnvioCTe(conexao, nota.FieldByName("INDEX").Value()).has_value());
        // Its slots are stored only when they add up to the total it went with.
        if (autorizado) descartadas = DescartarDuplicatasDoEnviadoCTe(nota);
        // A pending line is stored with the record; a record without lines gets no empty one.
        itens.CheckBrowseMode();
        nota.Edit();
        // The boxes of the authority's answer typed on an unsent record go with the save's last write: what the save
        // completes before it is an unsent record's.
        std::vector<std::pair<std::string, QVariant>> resposta;
        if (!autorizado)
            for (const std::string& coluna : nota.CamposDigitados())
                if (ColunaDaRespostaCTe(coluna)) {
                    resposta.emplace_back(coluna, nota.FieldByName(coluna).Value());
                    nota.FieldByName(coluna).SetValue(nota.ValorGravado(coluna));
                }
        progresso(2);
        regime = Lidas.Nota.Ler(chave::TIPONOTA, regime);
        codmunnormal = cMunIni1 = nota.FieldByName("Codcidade").AsString();
        cidadenormal = xmun1 = nota.FieldByName("Municipio").AsString();
        ufnormal = ufmun1 = nota.FieldByName("Uf").AsString();
        codestnormal = nota.FieldByName("Codest").AsString();
        progresso(20);

        if (!autorizado) {
            // Its lines are those of its number alone: an authorized record totals and bills what it was authorized.
            RecusarNumeroDeOutroRegistro(nota);
            // The window shows every line of a number another record holds too: the lines the clerk ticked as the
            // record's are carried to the number typed first, and read again, so that it is totalled from them alone.
            if (confirmada.Respostas().Linhas) {
                RenumerarCTe(nota);
                itens.Refresh();
            }
            Texto(nota, "Saida", "X");
            Texto(nota, "Entrada", "");
            CalcularTotaisCTe(nota, itens, regime, Lidas.Nota, progresso, Lidas.PesosExigidos);
            if (Lidas.TotalAutorizado) ManterTotalAutorizado(nota, *Lidas.TotalAutorizado);
            PreencherTransportador(nota, modulo_.DataSet("qtransp"), CampoEmpresa("CNPJ"));
            MarcarParaMdfe(nota);
        }
        nota.Post();
        progresso(60);

        nota.Edit();
        if (!autorizado) NomearVeiculo(nota);
        if (Lidas.Tipo.Ler(chave::FINANCEIRO) == "NF")
            aviso = GravarFinanceiroCTe(modulo_, nota, AmbienteEscolhido(), progresso, Lidas.ExcluidoPeloFinanceiro);

        itens.CheckBrowseMode();
        if (!autorizado) MarcarParaMdfe(nota);
        for (const auto& [coluna, valor] : resposta) nota.FieldByName(coluna).SetValue(valor);
        nota.Post();
        // A voiding's mark left pending is finished with the save, and the window takes it as stored.
        if (ConcluirMarcaPendenteCTe(conexao, nota.FieldByName("INDEX").Value()))
            conexao.AoConfirmar([&nota] { MostrarColunasGravadas(nota, {"Inutilizada"}); });
        // A number the send refuses as voided is told at once: the record keeps no receivable while it holds it.
        if (const auto i = InutilizadoSemReceber(modulo_, nota.FieldByName("INDEX").Value(), AmbienteEscolhido());
            i && i->Inutilizacao)
            inutilizado =
                AvisoNumeroInutilizadoCTe(nota.FieldByName("NotaFiscal").AsString(), *i->Inutilizacao, i->Marcada);
        conexao.Commit();
        progresso(86);
    } catch (const std::exception& Falha) {
        Tentar([&] { conexao.Rollback(); });
        // Back to what the database holds: no dataset may post its half-done row, then every row is read again.
        for (TDataSet* d : gravados) Tentar([&] { d->Cancel(); });
        bool relidos = true;
        try {
            if (nota.Active()) nota.Refresh();
        } catch (const std::exception&) {
            relidos = false;
        }
        const bool incerto = dynamic_cast<const EResultadoIncerto*>(&Falha) != nullptr;
        // A refused purchase, or a write the record's state refused, keeps nothing typed, as its refusal says.
        const bool descartado = dynamic_cast<const ECompraRecusada*>(&Falha) != nullptr ||
                                RecusaDeCTeAutorizado(Falha) ||
                                dynamic_cast<const EGravacaoRecusada*>(&Falha) != nullptr;
        // Rows the rollback undid are not left shown as stored: the window goes back to what it showed before.
        if (!relidos) {
            for (size_t i = 0; i < gravados.size(); ++i)
                Tentar([&] { gravados[i]->VoltarSemReler(std::move(antes[i])); });
            if (!descartado) RelancarAcrescido(Falha, NaoRelido);
        }
        // A COMMIT whose reply was lost may have stored the typing with the rest: put back, it would be stored a
        // second time by the next save (a line again, a movement without the record's link). The window shows what
        // the server holds.
        if (descartado) {
            for (TDataSet* d : {&itens, &nota}) Tentar([&] { d->Cancel(); });
        } else if (!incerto) {
            Tentar([&] { notaPendente.Restaurar(); });
            Tentar([&] { linhaPendente.Restaurar(); });
        }
        throw;
    }

    EsquecerIncluidoSemGravarCTe(nota);
    // The finance desk's views show what the save stored, where nothing is typed in them.
    RelerFinanceiro(DataSetsFinanceiro(modulo_));
    const std::string numero = nota.FieldByName("NotaFiscal").AsString();
    GravarNoLog(Lidas.ArquivoLog, "CTE Gravado " + numero + CarimboUsuario());
    memousers->appendPlainText(QString::fromStdString("CTE Gravado " + numero + " " + usuario));
    progresso(100);
    if (!inutilizado.empty()) aviso = inutilizado + (aviso.empty() ? "" : " " + aviso);
    if (!descartadas.empty()) aviso = descartadas + (aviso.empty() ? "" : " " + aviso);
    if (renumeracao)
        aviso = AvisoNumeroLiberadoCTe(nota, *renumeracao, confirmada.Respostas().Linhas) +
                (aviso.empty() ? "" : " " + aviso);
    if (!aviso.empty()) Prompter().Mensagem(aviso);
}
