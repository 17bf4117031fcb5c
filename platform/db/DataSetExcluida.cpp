// A save that finds its row gone from the server: refused once, the typing kept, the dataset off that row.

#include "platform/db/DataSet.h"

TNomeRegistro TDataSet::NomeDaLinha(const TLinha& Linha) const {
    if (!nomear_) return {"O REGISTRO"};
    return nomear_(TRegistro(*this, Linha.Originais.empty() ? Linha.Valores : Linha.Originais));
}

TNomeRegistro TDataSet::NomeDoAtual() const {
    if (!Active() || IsEmpty()) return NomeDaLinha(TLinha());
    return NomeDaLinha(LinhaAtual());
}

void TDataSet::RecusarExcluido(bool NaoRelido) {
    ExigirAtivo();
    if (IsEmpty()) Falhar("não há registro atual");
    LinhaAtual();
    RecusarLinhaExcluida(visiveis_[posicao_], NaoRelido);
}

void TDataSet::RecusarLinhaExcluida(size_t Indice, bool NaoRelido) {
    std::vector<QVariant> digitado = linhas_[Indice].Valores;
    const TNomeRegistro nome = NomeDaLinha(linhas_[Indice]);
    if (estado_ == TDataSetState::dsEdit && visiveis_[posicao_] == Indice) {
        estado_ = TDataSetState::dsBrowse;
        copiaEdicao_.clear();
    }
    linhas_.erase(linhas_.begin() + static_cast<long>(Indice));
    Descontar();
    AtualizarVisiveis(-1);
    try {
        Posicionar(posicao_);
        // Cached changes of other rows stay pending, for the next apply.
        if (!cache_ || !UpdatesPending()) Reler();
    } catch (const std::exception&) {
        naoRelido_ = true;  // read again before the next write
    }
    eof_ = IsEmpty();
    throw ELinhaExcluida(*this, nome, std::move(digitado), NaoRelido);
}

void TDataSet::IncluirDigitado(const std::vector<QVariant>& Digitado) {
    Append();
    const int vinculo = mestre_ && !campoDetalhe_.empty() ? IndiceCampo(campoDetalhe_) : -1;
    std::vector<QVariant>& valores = LinhaAtual().Valores;
    for (size_t i = 0; i < campos_.size() && i < Digitado.size(); ++i) {
        const TFieldDef& c = campos_[i];
        if (c.AutoIncremento || c.PadraoServidor || static_cast<int>(i) == vinculo) continue;
        valores[i] = Digitado[i];
    }
    Avisar(TMudancaDataSet::Dados);
}
