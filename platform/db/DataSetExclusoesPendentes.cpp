// Deletes kept as cached updates whose apply failed or was left undecided: the rows come back as the window showed
// them, and the next delete takes the road of a delete of its own.

#include <algorithm>

#include "platform/db/DataSet.h"

void TDataSet::DevolverApagadas() {
    if (apagadas_.empty()) return;
    // Put back in the reverse order they were taken, each row stands where it stood, the first deleted last.
    size_t mostrada = 0;
    for (auto l = apagadas_.rbegin(); l != apagadas_.rend(); ++l) {
        mostrada = std::min(l->Lugar, linhas_.size());
        linhas_.insert(linhas_.begin() + static_cast<long>(mostrada), std::move(*l));
    }
    apagadas_.clear();
    AtualizarVisiveis(static_cast<int>(mostrada));
    Posicionar(posicao_);
    bof_ = posicao_ <= 0;
    eof_ = IsEmpty();
}

bool TDataSet::SoExclusoesPendentes() const {
    return !apagadas_.empty() &&
           std::ranges::all_of(linhas_, [](const TLinha& l) { return l.Situacao == TSituacaoLinha::Lida; });
}
