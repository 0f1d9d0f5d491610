// Carries VersionProbe.rc for the product-version tests; does nothing.
int main()
{
    return 0;
}
