// The rows a window read, compared with what the server holds now, and fields written alone: a road that acts on a
// record as the clerk saw it refuses when another station changed it since, and records its own outcome without
// storing what is typed.

#include <algorithm>

#include <QDateTime>
#include <QTime>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/db/EscritorDDL.h"

namespace {

// The server keeps times to the second: a time written with its milliseconds reads back without them.
bool MesmoGuardado(const QVariant& Lido, const QVariant& Guardado) {
    const int tipo = Lido.metaType().id();
    // Only two non-null values of the same type are cut to the second: 10:15:30.400 equals
    // 10:15:30.000, as both give 36930. Mixed types and nulls go to ValoresIguais.
    if (!Lido.isNull() && !Guardado.isNull() && tipo == Guardado.metaType().id()) {
        if (tipo == QMetaType::QTime)
            return Lido.toTime().msecsSinceStartOfDay() / 1000 == Guardado.toTime().msecsSinceStartOfDay() / 1000;
        if (tipo == QMetaType::QDateTime)
            return Lido.toDateTime().toSecsSinceEpoch() == Guardado.toDateTime().toSecsSinceEpoch();
    }
    return ValoresIguais(Lido, Guardado);
}

// Columns are compared by position, and those whose index is in Ignorados may differ. Rows of
// different lengths are never the same, even when their common columns agree.
bool MesmaLinha(const std::vector<QVariant>& Lida, const std::vector<QVariant>& Guardada,
                const std::vector<int>& Ignorados = {}) {
    for (size_t i = 0; i < Lida.size() && i < Guardada.size(); ++i)
        if (!MesmoGuardado(Lida[i], Guardada[i]) &&
            std::ranges::find(Ignorados, static_cast<int>(i)) == Ignorados.end())
            return false;
    return Lida.size() == Guardada.size();
}

}  // namespace

std::vector<std::vector<QVariant>> TDataSet::LinhasTravadas(const std::string& Condicao,
                                                            const std::vector<QVariant>& Valores) {
    // FOR UPDATE keeps the rows locked until the transaction ends, so the caller needs one open
    // for the comparison to still hold when it writes.
    const TResultadoConsulta resultado = conexao_->Ler(
        "SELECT * FROM " + Identificador(tabelaGravacao_) + " WHERE " + Condicao + " FOR UPDATE", Valores);
    const std::vector<int> mapa = MapaColunas(resultado);
    std::vector<std::vector<QVariant>> linhas;
    for (const auto& lida : resultado.Linhas) linhas.push_back(LinhaLida(lida, mapa).Valores);
    return linhas;
}

// True means the stored row still matches what was read. Originais is compared, not Valores, so
// what is being typed does not count as a difference.
bool TDataSet::TravarComoLido(bool ComDetalhes, const std::vector<std::string>& Derivados) {
    ExigirAtivo();
    if (IsEmpty()) return false;
    if (travaDaLinha_) travaDaLinha_(false);
    const TLinha& linha = LinhaAtual();
    if (linha.Originais.empty()) return true;  // a row being inserted: nothing stored to compare
    std::vector<QVariant> valores;
    const std::string condicao = CondicaoLinha(linha, valores);
    // LIMIT 1 travels inside the condition so that it lands before FOR UPDATE, where SQL wants it.
    const auto guardadas = LinhasTravadas(condicao + " LIMIT 1", valores);
    std::vector<int> ignorados;
    for (const std::string& coluna : Derivados)
        if (const int i = IndiceCampo(coluna); i >= 0) ignorados.push_back(i);
    if (guardadas.empty() || !MesmaLinha(linha.Originais, guardadas[0], ignorados)) return false;
    // Inactive details are passed over, and the first one that differs ends the check, leaving
    // those after it unlocked. Derivados applies to this dataset's row only.
    return !ComDetalhes ||
           std::ranges::all_of(detalhes_, [](TDataSet* d) { return !d->Active() || d->DetalheComoLido(); });
}

bool TDataSet::DetalheComoLido() {
    if (!VinculoNoServidor() || !vinculoLido_ || tabelaGravacao_.empty()) return true;
    // The comparison below counts rows in memory, so the remaining ones have to be read first.
    LerTodas();
    // The <=> operator also matches null with null, where a plain = would find no row.
    auto guardadas = LinhasTravadas(Identificador(campoDetalhe_) + " <=> ?", {*vinculoLido_});
    std::vector<const TLinha*> lidas;
    // Rows deleted here still count, as the server is expected to hold them; inserted ones have no
    // Originais and do not. With three rows read, one of them deleted and another added, three
    // must be stored.
    for (const std::vector<TLinha>* linhas : {&linhas_, &apagadas_})
        for (const TLinha& l : *linhas)
            if (!l.Originais.empty()) lidas.push_back(&l);
    if (lidas.size() != guardadas.size()) return false;
    for (const TLinha* lida : lidas) {
        const auto achada = std::ranges::find_if(
            guardadas, [&](const std::vector<QVariant>& g) { return MesmaLinha(lida->Originais, g); });
        if (achada == guardadas.end()) return false;
        // Each stored row answers for one read row only, so two identical rows need two stored
        // copies. Order does not matter.
        guardadas.erase(achada);
    }
    return true;
}

// Writes the named columns of the current row and leaves whatever else is typed pending. Every
// name is checked before the write, and a false from AtualizarColunas leaves the row's memory
// untouched.
bool TDataSet::GravarCampos(const std::vector<std::string>& Campos) {
    ExigirGravavel("GravarCampos");
    if (IsEmpty()) Falhar("não há registro para gravar");
    TLinha& linha = LinhaAtual();
    if (linha.Originais.empty()) Falhar("a linha ainda não foi gravada (GravarCampos)");
    std::vector<int> indices;
    for (const std::string& nome : Campos) {
        const int i = IndiceCampo(nome);
        if (i < 0) Falhar("o campo " + nome + " não existe");
        indices.push_back(i);
    }
    if (travaDaLinha_) travaDaLinha_(true);
    if (!AtualizarColunas(linha, indices)) return false;
    if (aposEscrita_) aposEscrita_();
    for (int i : indices) {
        // The written value becomes the one read, so a later TravarComoLido does not take it for
        // another station's change. In edit the copy follows too, or TomarGravados would see the
        // field as typed.
        linha.Originais[i] = linha.Valores[i];
        if (estado_ == TDataSetState::dsEdit) copiaEdicao_[i] = linha.Valores[i];
    }
    return true;
}

// Brings values already stored into the row in memory that has this key, without touching the
// server. Column names the dataset lacks are skipped.
void TDataSet::TomarGravados(const std::vector<QVariant>& Chave,
                             const std::vector<std::pair<std::string, QVariant>>& Valores, bool SobreODigitado) {
    if (!Active() || chave_.size() != Chave.size()) return;
    // A row being inserted is known by the key its write gave it. A row not in memory holds nothing: read when it is
    // reached, it comes as stored.
    const auto daChave = [&](const TLinha& L) {
        // A stored row is sought by the key it was read with, so a key being edited does not hide
        // it.
        const std::vector<QVariant>& lida = L.Originais.empty() ? L.Valores : L.Originais;
        for (size_t k = 0; k < chave_.size(); ++k)
            if (!ValoresIguais(lida[chave_[k]], NormalizarValor(Chave[k], campos_[chave_[k]], nome_))) return false;
        return true;
    };
    const auto linha = std::ranges::find_if(linhas_, daChave);
    if (linha == linhas_.end()) return;
    const bool atual = !IsEmpty() && &*linha == &LinhaAtual();
    const bool editada = atual && estado_ == TDataSetState::dsEdit;
    bool mudou = false;
    for (const auto& [nome, valor] : Valores) {
        const int i = IndiceCampo(nome);
        if (i < 0) continue;
        const QVariant gravado = NormalizarValor(valor, campos_[i], nome_);
        // Must be worked out before the copy changes. Say the copy holds 10, 12 is typed and 15
        // arrives: Originais becomes 15 while 12 stays typed and the copy keeps 10; with
        // SobreODigitado all three become 15.
        const bool digitado = editada && !ValoresIguais(linha->Valores[i], copiaEdicao_[i]);
        if (!linha->Originais.empty()) linha->Originais[i] = gravado;
        if (!linha->Mostrados.empty()) linha->Mostrados[i] = gravado;
        if (digitado && !SobreODigitado) continue;
        if (editada) copiaEdicao_[i] = gravado;
        mudou = mudou || !ValoresIguais(linha->Valores[i], gravado);
        linha->Valores[i] = gravado;
    }
    // One notice covers all the columns, and only when the current row's values changed.
    if (mudou && atual) Avisar(TMudancaDataSet::Dados);
}

std::vector<std::string> TDataSet::CamposDigitados() const {
    std::vector<std::string> campos;
    if (!Editando()) return campos;
    const std::vector<QVariant>& valores = LinhaAtual().Valores;
    // When there is no master link this is -1, which matches no column.
    const int vinculo = mestre_ && !campoDetalhe_.empty() ? IndiceCampo(campoDetalhe_) : -1;
    const std::vector<QVariant>& gravados = LinhaAtual().Originais;
    for (size_t i = 0; i < valores.size(); ++i) {
        // A stored row is compared with what was read, so a field typed back to its old value is
        // not listed. In a new row every non-null value counts except the link to the master.
        const bool digitado = !gravados.empty() ? !ValoresIguais(valores[i], gravados[i])
                                                : static_cast<int>(i) != vinculo && !valores[i].isNull();
        if (digitado) campos.push_back(campos_[i].Nome);
    }
    return campos;
}
