#include <algorithm>
#include <utility>
#include <vector>

#include <QPlainTextEdit>
#include <QProgressBar>

#include "app/base/ArquivosEstacao.h"
#include "app/base/CamposDataSet.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/RotinasGerais.h"
#include "app/cte/nota.h"
#include "app/cte/notaGravacao.h"
#include "app/cte/registro/TotaisCTe.h"
#include "app/dados/module.h"
#include "platform/rtl/Excecoes.h"

namespace {

// What was typed into a dataset and not posted when the save began: the fields an edit changed, or the whole row
// being inserted. Put back over the rows read again after a rollback, so that a failed save leaves the typing for
// the clerk to save again; the rows are found again by their key column.
class TAlteracaoPendente {
public:
    TAlteracaoPendente(TDataSet& D, const char* Chave) : d_(D), chave_(Chave), estado_(D.State()) {
        if (!D.Editando()) return;
        if (estado_ == TDataSetState::dsEdit) chaveEditada_ = D.FieldByName(Chave).Value();
        for (int i = 0; i < D.FieldCount(); ++i) {
            const TField campo = D.Fields(i);
            if (estado_ == TDataSetState::dsInsert || campo.Value() != campo.OldValue())
                valores_.emplace_back(i, campo.Value());
        }
    }

    // After the save posted the row being inserted: the key the server gave it.
    void AnotarGravada() {
        if (estado_ == TDataSetState::dsInsert) gravada_ = d_.FieldByName(chave_).Value();
    }
    const QVariant& ChaveGravada() const { return gravada_; }

    void Restaurar() {
        if (!d_.Active()) return;
        if (estado_ == TDataSetState::dsInsert) {
            d_.Append();
        } else if (estado_ == TDataSetState::dsEdit && d_.Locate(chave_, {chaveEditada_})) {
            d_.Edit();
        } else {
            return;
        }
        for (const auto& [i, valor] : valores_) d_.Fields(i).SetValue(valor);
    }

private:
    TDataSet& d_;
    const char* chave_;
    TDataSetState estado_;
    QVariant chaveEditada_, gravada_;
    std::vector<std::pair<int, QVariant>> valores_;
};

// The datasets a CT-e save writes through, lines and instalments before their masters.
std::vector<TDataSet*> DataSetsGravados(TDataSet& Nota, TDataSet& Itens, const TDataSetsFinanceiro& F) {
    return {&Itens, &Nota, &F.Abertas, &F.Quitadas, &F.Movimentos};
}

// What those datasets showed before the save, shown again when the rows cannot be read after it failed.
class TEstadosAnteriores {
public:
    explicit TEstadosAnteriores(const std::vector<TDataSet*>& DataSets) {
        for (TDataSet* d : DataSets) estados_.emplace_back(d, d->Estado());
    }
    void Voltar() const {
        for (const auto& [d, estado] : estados_) Tentar([&] { d->Voltar(estado); });
    }

private:
    std::vector<std::pair<TDataSet*, TDataSet::TEstado>> estados_;
};

// The failure of a save whose datasets could not be read again, saying what the window shows meanwhile.
[[noreturn]] void FalharSemReler(const std::exception& Falha) {
    const std::string texto =
        std::string(Falha.what()) +
        " O CT-e não pôde ser relido do servidor: a tela mostra o que havia antes desta gravação, "
        "com o que foi digitado, e ele será relido antes da próxima gravação.";
    if (const auto* incerto = dynamic_cast<const EResultadoIncerto*>(&Falha))
        throw EResultadoIncerto(texto, incerto->TextoServidor());
    if (const auto* banco = dynamic_cast<const EBancoDados*>(&Falha)) throw EBancoDados(texto, banco->TextoServidor());
    throw EROZuException(texto);
}

// The carriers read again, so that a carrier registered since the start counts, unless changes of the carriers
// window wait in them.
void RelerTransportadoras(TDataSet& Transp) {
    if (Transp.Active() && Transp.State() == TDataSetState::dsBrowse && !Transp.UpdatesPending())
        Transp.Refresh();
    else
        Transp.Open();
}

// The carrier whose CNPJ is the issuing company's fills the carrier and vehicle; without one, a carrier chosen
// earlier stays.
void PreencherTransportador(TDataSet& Nota, TDataSet& Transp, const std::string& CnpjEmpresa) {
    if (CnpjEmpresa.empty()) return;
    if (!Transp.Locate("CNPJ", {QString::fromStdString(CnpjEmpresa)})) return;
    const std::pair<const char*, const char*> colunas[] = {{"Cnpj/CpfTRANSP", "CNPJ"},
                                                           {"Transportador", "Nome"},
                                                           {"PlacaVeiculo", "Usuario"},
                                                           {"UFveiculo", "Ultacesso"},
                                                           {"Campo2", "Contato"}};
    for (const auto& [destino, origem] : colunas)
        Nota.FieldByName(destino).SetValue(Transp.FieldByName(origem).Value());
}

// The vehicle goes into the observation text once: a record saved again keeps the text it has.
void AcrescentarPlaca(TDataSet& Nota) {
    const std::string placa = Nota.FieldByName("PlacaVeiculo").AsString();
    if (placa.empty()) return;
    const std::string texto = " Placa Veiculo " + placa + " " + Nota.FieldByName("UFveiculo").AsString();
    const std::string observacao = Nota.FieldByName("OPCIONAL").AsString();
    if (observacao.find(texto) == std::string::npos) Texto(Nota, "OPCIONAL", observacao + texto);
}

// A supplier's invoice recorded by "Carregar XML de NF Ent" (Entrada "N") shares the records table and can be
// reached from the editor; the CT-e save would turn it outgoing and rewrite its taxes. The stored mark is read,
// with the record's row locked until the save ends, so that no other workstation changes it meanwhile; a record not
// stored yet has only the window's.
void RecusarNotaDeEntrada(TDataSet& Nota) {
    QVariant entrada = Nota.FieldByName("Entrada").Value();
    if (const QVariant indice = Nota.FieldByName("INDEX").Value(); !indice.isNull()) {
        const auto linhas =
            Nota.Conexao().Consultar("SELECT `Entrada` FROM `notassai` WHERE `INDEX` = ? FOR UPDATE", {indice});
        if (!linhas.empty()) entrada = linhas[0][0];
    }
    if (entrada.toString() != "N") return;
    throw EROZuException("O registro " + Nota.FieldByName("NotaFiscal").AsString() +
                         " é uma nota fiscal de entrada (compra de fornecedor) gravada por \"Carregar XML de NF Ent\", "
                         "não um CT-e: ele não foi alterado.");
}

}  // namespace

void Tfrmnota::BitBtn12Click() { Executar("GRAVAR CTE", &Tfrmnota::GravarCTe); }

TLeiturasGravacaoCTe Tfrmnota::LerParaGravacaoCTe() {
    if (!CampoEmpresa("CNPJ").empty()) RelerTransportadoras(modulo_.DataSet("qtransp"));
    return {TIniEstacao(TArquivoEstacao::Nota), TIniEstacao(TArquivoEstacao::Tipo), ArquivoLog()};
}

void Tfrmnota::GravarCTe() { GravarCTe(LerParaGravacaoCTe()); }

// A save that failed with the server out of reach left the datasets as they were before it, not read again: they
// are read now, before anything is written, and what they show typed is put back over the rows read. A line that
// save may have stored (its COMMIT unanswered) is not added again when the server holds it. While they cannot be
// read, the save is refused and the window stays as it was.
void Tfrmnota::RelerCTeNaoRelido() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    TDataSet& movimentos = modulo_.DataSet("tbllancamento");
    const std::vector<TDataSet*> gravados =
        DataSetsGravados(nota, itens, {movimentos, modulo_.DataSet("tblduplicli"), modulo_.DataSet("TBLQUITADOS")});
    if (std::none_of(gravados.begin(), gravados.end(), [](TDataSet* d) { return d->NaoRelido(); })) return;
    TAlteracaoPendente notaPendente(nota, "INDEX"), linhaPendente(itens, "ITEM");
    const TEstadosAnteriores antes(gravados);
    for (TDataSet* d : gravados) Tentar([&] { d->Cancel(); });
    try {
        for (TDataSet* d : {&nota, &movimentos})
            if (d->Active()) d->Refresh();
        for (TDataSet* d : gravados)
            if (d->NaoRelido()) d->Refresh();
    } catch (const std::exception& e) {
        antes.Voltar();
        throw EBancoDados(
            "O CT-e ainda não pôde ser relido do servidor depois da gravação que falhou: " + std::string(e.what()) +
                " Nada foi gravado; o que foi digitado continua na tela para ser gravado de novo.",
            e.what());
    }
    notaPendente.Restaurar();
    if (linhaTalvezGravada_.isNull() || !itens.Locate("ITEM", {linhaTalvezGravada_})) linhaPendente.Restaurar();
    linhaTalvezGravada_.clear();
}

void Tfrmnota::GravarCTe(const TLeiturasGravacaoCTe& Lidas) {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    const TDataSetsFinanceiro financeiro{modulo_.DataSet("tbllancamento"), modulo_.DataSet("tblduplicli"),
                                         modulo_.DataSet("TBLQUITADOS")};
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const auto progresso = [this](int Valor) { Gauge1->setValue(Valor); };

    progresso(1);
    nota.Open();
    itens.Open();
    // What a grid still holds typed goes into its row first: it is then among the pending changes a failed save puts
    // back, and a text its field refuses stops the save before it begins, left in its editor.
    nota.EntregarPendentes();
    itens.EntregarPendentes();
    RelerCTeNaoRelido();
    TAlteracaoPendente notaPendente(nota, "INDEX"), linhaPendente(itens, "ITEM");
    const std::vector<TDataSet*> gravados = DataSetsGravados(nota, itens, financeiro);
    const TEstadosAnteriores antes(gravados);
    conexao.StartTransaction();
    try {
        RecusarNotaDeEntrada(nota);
        // A pending line is stored with the record; a record without lines gets no empty one.
        itens.CheckBrowseMode();
        linhaPendente.AnotarGravada();
        nota.Edit();
        Texto(nota, "Saida", "X");
        Texto(nota, "Entrada", "");
        progresso(2);
        regime = Lidas.Nota.Ler(chave::TIPONOTA, regime);
        codmunnormal = cMunIni1 = nota.FieldByName("Codcidade").AsString();
        cidadenormal = xmun1 = nota.FieldByName("Municipio").AsString();
        ufnormal = ufmun1 = nota.FieldByName("Uf").AsString();
        codestnormal = nota.FieldByName("Codest").AsString();
        progresso(20);

        CalcularTotaisCTe(nota, itens, regime, Lidas.Nota, progresso);
        PreencherTransportador(nota, modulo_.DataSet("qtransp"), CampoEmpresa("CNPJ"));
        Texto(nota, "TipoDocFisc", "1");
        Texto(nota, "mdfeenviado", "0");
        nota.Post();
        progresso(60);

        nota.Edit();
        AcrescentarPlaca(nota);
        if (Lidas.Tipo.Ler(chave::FINANCEIRO) == "NF") GravarFinanceiroCTe(nota, financeiro, progresso);

        itens.CheckBrowseMode();
        Texto(nota, "TipoDocFisc", "1");
        Texto(nota, "mdfeenviado", "0");
        nota.Post();
        conexao.Commit();
        progresso(86);
    } catch (const std::exception& Falha) {
        Tentar([&] { conexao.Rollback(); });
        // Back to what the database holds: no dataset may post its half-done row, then every row is read again.
        for (TDataSet* d : gravados) Tentar([&] { d->Cancel(); });
        bool relidos = true;
        for (TDataSet* d : {&nota, &financeiro.Movimentos}) {
            try {
                if (d->Active()) d->Refresh();
            } catch (const std::exception&) {
                relidos = false;
            }
        }
        const bool incerto = dynamic_cast<const EResultadoIncerto*>(&Falha) != nullptr;
        // Rows the rollback undid are not left shown as stored: the window goes back to what it showed before.
        if (!relidos) {
            antes.Voltar();
            linhaTalvezGravada_ = incerto ? linhaPendente.ChaveGravada() : QVariant();
            FalharSemReler(Falha);
        }
        // A COMMIT whose reply was lost may have stored the typing with the rest: put back, it would be stored a
        // second time by the next save (a line again, a movement without the record's link). The window shows
        // what the server holds.
        if (!incerto) {
            Tentar([&] { notaPendente.Restaurar(); });
            Tentar([&] { linhaPendente.Restaurar(); });
        }
        throw;
    }

    const std::string numero = nota.FieldByName("NotaFiscal").AsString();
    GravarNoLog(Lidas.ArquivoLog, "CTE Gravado " + numero + CarimboUsuario());
    memousers->appendPlainText(QString::fromStdString("CTE Gravado " + numero + " " + usuario));
    progresso(100);
}
