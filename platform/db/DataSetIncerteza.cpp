// A write whose COMMIT the lost link left undecided: what was typed stays, and the rows the server holds decide.

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* Feita =
    " O que o servidor guarda foi lido de novo: a gravação foi feita, e a janela mostra o que ele guarda.";
constexpr const char* NaoFeita =
    " O que o servidor guarda foi lido de novo: a gravação não foi feita, e a janela o mostra com o que foi digitado, "
    "ainda por gravar.";

}  // namespace

bool TDataSet::RelerAposIncerto(const EResultadoIncerto& Falha, const char* SeNaoRelido) {
    naoRelido_ = true;
    TMemoria antes = Memoria();
    try {
        return RelerSeNaoRelido();
    } catch (const std::exception&) {
        // The server out of reach, or a detail that cannot follow: the window keeps what it showed.
        VoltarSemReler(std::move(antes));
        RelancarAcrescido(Falha, SeNaoRelido);
    }
}

void TDataSet::RelancarExclusaoIncerta(const EResultadoIncerto& Falha) {
    TMemoria antes = Memoria();
    const bool guardada = RelerAposIncerto(Falha, TextoExclusaoNaoRelida);
    // Gone, the row stays shown, so that a second click does not fall on the row after it.
    if (!guardada) VoltarSemReler(std::move(antes));
    RelancarAcrescido(Falha, guardada ? TextoExclusaoNaoFeita : TextoExclusaoFeita);
}

void TDataSet::RelancarIncerto(const EResultadoIncerto& Falha, const std::optional<std::vector<QVariant>>& Enviada) {
    chaveEnviada_ = chaveDaInclusao_ = Enviada;
    RelerAposIncerto(Falha, TextoNaoRelido);
    if (estado_ == TDataSetState::dsEdit && !Alterado()) Cancel();  // the server holds the edit as typed
    RelancarAcrescido(Falha, Editando() ? NaoFeita : Feita);
}

// The transaction stored all or nothing, so one row tells: a row it inserted, found by the key it got (or by every
// value, on a table without one); else a row it changed, found with the values written; else a row it deleted, gone.
std::optional<TDataSet::TCacheEnviado> TDataSet::TestemunhaCache(const std::vector<TLinha>& Gravadas) const {
    TCacheEnviado testemunha;
    const auto exigir = [&](int Campo, const QVariant& Valor) {
        testemunha.Condicao +=
            (testemunha.Condicao.empty() ? "" : " AND ") + Identificador(campos_[Campo].Nome) + " <=> ?";
        testemunha.Valores.push_back(Valor);
    };
    const bool porChave = !todasColunas_ && !chave_.empty();
    for (const TSituacaoLinha situacao : {TSituacaoLinha::Inserida, TSituacaoLinha::Alterada})
        for (const TLinha& l : Gravadas) {
            if (l.Situacao != situacao) continue;
            for (int i = 0; i < FieldCount(); ++i) {
                const bool chave = std::find(chave_.begin(), chave_.end(), i) != chave_.end();
                const bool alterado =
                    situacao == TSituacaoLinha::Alterada && !ValoresIguais(l.Valores[i], l.Originais[i]);
                if (!porChave || chave || alterado) exigir(i, l.Valores[i]);
            }
            if (porChave && situacao == TSituacaoLinha::Inserida) testemunha.Digitada = l.Valores;
            return testemunha;
        }
    if (apagadas_.empty()) return std::nullopt;
    testemunha.Condicao = CondicaoLinha(apagadas_.front(), testemunha.Valores);
    testemunha.GravadoSeAchado = false;
    return testemunha;
}

bool TDataSet::DecidirCacheEnviado(std::vector<TLinha>* Gravadas) {
    const TCacheEnviado testemunha = *cacheEnviado_;
    std::string colunas;
    for (const TFieldDef& c : campos_) colunas += (colunas.empty() ? "" : ", ") + Identificador(c.Nome);
    const auto linhas =
        conexao_->Consultar("SELECT " + (testemunha.Digitada.empty() ? std::string("1") : colunas) + " FROM " +
                                Identificador(tabelaGravacao_) + " WHERE " + testemunha.Condicao + " LIMIT 1",
                            testemunha.Valores);
    bool achado = !linhas.empty();
    // A key typed (or taken again) may have been stored since by another station with its own values: the new row
    // is the apply's only when the server holds what was typed into it. Else it was not stored, stays pending, and
    // the apply writing it again meets that row as a repeated key.
    if (achado && !testemunha.Digitada.empty()) {
        std::vector<QVariant> guardada;
        for (size_t i = 0; i < campos_.size(); ++i)
            guardada.push_back(NormalizarValor(linhas[0][i], campos_[i], nome_));
        achado = ComODigitado(guardada, testemunha.Digitada);
    }
    cacheEnviado_.reset();
    if (achado != testemunha.GravadoSeAchado) return false;
    if (Gravadas) {
        AceitarGravadas(std::move(*Gravadas));
        Reler();
        return true;
    }
    // Dropping the changes drops the new rows: the rows read again stand on the row shown, found by its key.
    const std::optional<std::vector<QVariant>> mostrada =
        IsEmpty() || chave_.empty() ? std::nullopt : std::optional(IdentidadeAtual());
    CancelUpdates();
    Reler();
    if (const int achada = mostrada ? Procurar(chave_, *mostrada) : -1; achada >= 0) Posicionar(achada);
    return true;
}

void TDataSet::RelancarCacheIncerto(const EResultadoIncerto& Falha, std::vector<TLinha> Gravadas) {
    // Deletes alone are decided as a delete of its own is; with other changes, those decide the whole transaction,
    // and the rows deleted stay shown until it is known.
    if (SoExclusoesPendentes()) {
        DevolverApagadas();
        RelancarExclusaoIncerta(Falha);
    }
    cacheEnviado_ = TestemunhaCache(Gravadas);
    DevolverApagadas();
    if (!cacheEnviado_) throw Falha;
    bool feita = false;
    try {
        feita = DecidirCacheEnviado(&Gravadas);
    } catch (const std::exception&) {
        RelancarAcrescido(Falha, TextoNaoRelido);
    }
    RelancarAcrescido(Falha, feita ? Feita : NaoFeita);
}
