#include <QCoreApplication>
#include <QTextStream>

static void usage(QTextStream &out)
{
    out << "Uso: faturamento-manutencao <comando> [argumentos]\n"
           "\n"
           "Programa de manutenção do Faturamento: executa à mão o que nenhuma janela faz.\n"
           "Roda na pasta do programa (FATURA) da instalação.\n"
           "\n"
           "  --help    mostra esta ajuda\n";
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        usage(out);
        return args.isEmpty() ? 1 : 0;
    }
    QTextStream(stderr) << "Comando desconhecido: " << args.first() << "\n";
    usage(out);
    return 2;
}
