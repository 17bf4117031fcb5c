#include "platform/report/printer/CaixaArquivo.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// Qt's file model writes sizes and dates in the system locale, which a workstation left in "C" makes English: the
// two columns are written again in Portuguese; names, kinds and folders pass unchanged.
class TArquivosEmPortugues : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& Indice, int Papel) const override {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Papel != Qt::DisplayRole || !arquivos) return QIdentityProxyModel::data(Indice, Papel);
        const QModelIndex origem = mapToSource(Indice);
        const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
        if (Indice.column() == ColunaTamanho && !arquivos->isDir(origem))
            return portugues.formattedDataSize(arquivos->size(origem));
        if (Indice.column() == ColunaData)
            return portugues.toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        return QIdentityProxyModel::data(Indice, Papel);
    }

private:
    static constexpr int ColunaTamanho = 1;
    static constexpr int ColunaData = 3;
};

}  // namespace

void PrepararCaixaArquivo(QFileDialog& Caixa) {
    Caixa.setOption(QFileDialog::DontUseNativeDialog);
    Caixa.setProxyModel(new TArquivosEmPortugues(&Caixa));
}
