// The rows of a failed save put back when they cannot be read again, and read again before the next write.

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"

TDataSet::TMemoria TDataSet::GuardarMemoria() {
    chaveDaInclusao_.reset();
    return Memoria();
}

TDataSet::TMemoria TDataSet::Memoria() const {
    TMemoria m;
    m.linhas_ = linhas_;
    m.apagadas_ = apagadas_;
    m.visiveis_ = visiveis_;
    m.trecho_ = trecho_;
    m.janelas_ = janelas_;
    m.bof_ = bof_;
    m.eof_ = eof_;
    m.posicao_ = posicao_;
    m.estado_ = estado_;
    m.copiaEdicao_ = copiaEdicao_;
    m.vinculoLido_ = vinculoLido_;
    m.chaveEnviada_ = chaveEnviada_;
    return m;
}

void TDataSet::VoltarSemReler(TMemoria Memoria) {
    // Closed before the save, it shows nothing of what the save read.
    if (Memoria.estado_ == TDataSetState::dsInactive) return Close();
    if (!Active()) return;
    linhas_ = std::move(Memoria.linhas_);
    apagadas_ = std::move(Memoria.apagadas_);
    visiveis_ = std::move(Memoria.visiveis_);
    trecho_ = std::move(Memoria.trecho_);
    vista_ = {};
    janelas_ = Memoria.janelas_;
    bof_ = Memoria.bof_;
    eof_ = Memoria.eof_;
    posicao_ = Memoria.posicao_;
    estado_ = Memoria.estado_;
    copiaEdicao_ = std::move(Memoria.copiaEdicao_);
    vinculoLido_ = std::move(Memoria.vinculoLido_);
    // The row being inserted may have been stored by the failed save, when its COMMIT reached the server.
    chaveEnviada_ = Memoria.chaveEnviada_ ? Memoria.chaveEnviada_ : chaveDaInclusao_;
    if (estado_ != TDataSetState::dsInsert) chaveEnviada_.reset();
    naoRelido_ = true;
    Avisar(TMudancaDataSet::Dados);
}

// What finds the current row again among rows read anew: its key, or every field of a table without one.
std::vector<QVariant> TDataSet::IdentidadeAtual() const {
    const TLinha& linha = LinhaAtual();
    if (chave_.empty()) return linha.Valores;
    std::vector<QVariant> chave;
    for (int i : chave_) chave.push_back(linha.Valores[i]);
    return chave;
}

// A key taken from a counter is taken again once the failed save is undone, and another station's new row may hold
// it: the row is the save's only when it holds the texts and whole numbers typed (a key or a code numbered at the
// write aside; trailing blanks, which some columns drop, aside too).
bool TDataSet::ComODigitado(const std::vector<QVariant>& Guardada, const std::vector<QVariant>& Digitada) const {
    for (size_t i = 0; i < campos_.size() && i < Digitada.size(); ++i) {
        const auto indice = static_cast<int>(i);
        const bool numerada =
            std::ranges::find(chave_, indice) != chave_.end() ||
            (numeracao_ && std::ranges::find(numeracao_->Colunas, indice) != numeracao_->Colunas.end());
        if (numerada || Digitada[i].isNull()) continue;
        switch (campos_[i].Tipo) {
            case TTipoCampo::ftString:
            case TTipoCampo::ftMemo:
                if (Guardada[i].toString().trimmed() != Digitada[i].toString().trimmed()) return false;
                break;
            case TTipoCampo::ftInteger:
            case TTipoCampo::ftSmallint:
                if (!ValoresIguais(Guardada[i], Digitada[i])) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

bool TDataSet::RelerSeNaoRelido() {
    if (!naoRelido_ || !Active()) return true;
    const TDataSetState estado = estado_;
    if (estado == TDataSetState::dsBrowse) {
        const std::optional<std::vector<QVariant>> mostrada =
            IsEmpty() ? std::nullopt : std::optional(IdentidadeAtual());
        Reler();
        return !mostrada || (!IsEmpty() && std::ranges::equal(IdentidadeAtual(), *mostrada, ValoresIguais));
    }
    const std::vector<QVariant> digitada = LinhaAtual().Valores;
    const std::vector<QVariant> antes = copiaEdicao_;
    const std::vector<QVariant> mostrada =
        LinhaAtual().Mostrados.empty() ? LinhaAtual().Originais : LinhaAtual().Mostrados;
    std::vector<QVariant> chave;
    if (estado == TDataSetState::dsEdit)
        for (int i : chave_) chave.push_back(antes[i]);
    const std::optional<std::vector<QVariant>> enviada = chaveEnviada_;
    LerLinhas();  // a failure leaves the rows, the state and the mark as they are
    estado_ = TDataSetState::dsBrowse;
    copiaEdicao_.clear();
    posicao_ = 0;
    AtualizarVisiveis(-1);
    if (estado == TDataSetState::dsInsert) {
        const int achada = enviada && !chave_.empty() ? Procurar(chave_, *enviada) : -1;
        const bool guardada = achada >= 0 && ComODigitado(linhas_[visiveis_[achada]].Valores, digitada);
        Posicionar(guardada ? achada : 0);
        if (guardada) return true;
        NovaLinha(true);
        LinhaAtual().Valores = digitada;
        Avisar(TMudancaDataSet::Dados);
        return true;
    }
    const int achada = chave.empty() ? -1 : Procurar(chave_, chave);
    Posicionar(std::max(achada, 0));
    if (achada < 0) {
        TLinha foi;
        foi.Originais = antes;
        throw ELinhaExcluida(*this, NomeDaLinha(foi), digitada, true);
    }
    Edit();
    LinhaAtual().Mostrados = mostrada;
    std::vector<QVariant>& valores = LinhaAtual().Valores;
    for (size_t i = 0; i < valores.size() && i < digitada.size(); ++i)
        if (!ValoresIguais(digitada[i], antes[i])) valores[i] = digitada[i];
    Avisar(TMudancaDataSet::Dados);
    return true;
}
